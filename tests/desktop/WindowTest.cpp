// The player's window on a real X server with no window manager: where it opens, full screen
// and back, and what it remembers. Window.UnderXvfb runs the WindowChild tests of this program
// under Xvfb at three display sizes; run directly, those skip.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "Spawn.h"
#include "desktop/DesktopFrontEnd.h"
#include "platform/core/Engine.h"
#include "platform/store/PrefsStore.h"
#include "support/TempDir.h"

namespace dravoline {
namespace {

constexpr const char* kChildVariable = "DRAVOLINE_WINDOW_CHILD";

TEST(Window, UnderXvfb) {
  const std::string xvfb_run = test::find_program("xvfb-run");
  if (xvfb_run.empty()) GTEST_SKIP() << "xvfb-run is not installed (package xvfb)";
  char self[4096];
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(n, 0);
  self[n] = 0;
  for (const char* size : {"800x600", "1280x720", "1920x1080"}) {
    SCOPED_TRACE(size);
    EXPECT_EQ(test::run_program(
                  {xvfb_run, "-a", "-s", std::string("-screen 0 ") + size + "x24", self,
                   "--gtest_filter=WindowChild.*"},
                  {std::string(kChildVariable) + "=" + size, test::window_sanitizer_options()}),
              0);
  }
}

class WindowChild : public testing::Test {
 protected:
  int display_w = 0, display_h = 0;
  test::TempDir dir;
  Engine e;
  std::unique_ptr<DesktopFrontEnd> front;

  void SetUp() override {
    if (!std::getenv(kChildVariable)) GTEST_SKIP() << "runs from Window.UnderXvfb";
    e.set_prefs(PrefsStore::open(dir / "prefs.sqlite3", e.log()));
  }
  void open(bool fullscreen = false) {
    FrontEndOptions o;
    o.sound = false;
    o.open_urls = false;
    o.remember_window = true;
    o.fullscreen = fullscreen;
    front = std::make_unique<DesktopFrontEnd>(e, o);
    // The server's own size: beside other tests, `xvfb-run -a` can lose the race for a display
    // number and connect to another test's server.
    SDL_Rect d;
    ASSERT_EQ(SDL_GetDisplayBounds(0, &d), 0);
    display_w = d.w;
    display_h = d.h;
    settle();
  }
  void settle() {
    for (int i = 0; i < 5; ++i) {
      front->pump_events();
      e.frame(1.0 / 60);
    }
  }
  void expect_within_display(const PixelRect& r) const {
    EXPECT_GE(r.x, 0);
    EXPECT_GE(r.y, 0);
    EXPECT_LE(r.x + r.w, display_w);
    EXPECT_LE(r.y + r.h, display_h);
  }
  void expect_covers_display() {
    EXPECT_EQ(front->width(), display_w);
    EXPECT_EQ(front->height(), display_h);
    EXPECT_EQ(e.screen().width, display_w);
    // The picture is drawn at the new size: the frame read back is the display's.
    int w = 0, h = 0;
    front->capture(w, h);
    EXPECT_EQ(w, display_w);
    EXPECT_EQ(h, display_h);
  }
};

TEST_F(WindowChild, OpensWithinTheDisplayAndGoesFullScreenAndBack) {
  open();
  const PixelRect first = front->window_rect();
  expect_within_display(first);
  EXPECT_LE(first.w, display_w * 9 / 10);
  EXPECT_LE(first.h, display_h * 9 / 10);
  EXPECT_NEAR(first.w * 720.0 / first.h, 1280, 4);  // the game's shape
  EXPECT_NEAR(first.x + first.w / 2, display_w / 2, 1);

  e.screen().fullscreen = true;
  settle();
  expect_covers_display();
  e.screen().fullscreen = false;
  settle();
  EXPECT_EQ(front->window_rect(), first);
  EXPECT_EQ(front->width(), first.w);
}

TEST_F(WindowChild, ComesBackAsItWasLeft) {
  open();
  e.screen().fullscreen = true;
  settle();
  front.reset();
  PrefsStore& p = e.prefs();
  EXPECT_EQ(p.get_int("Fullscreen", -1), 1);
  const int w = p.get_int("WindowW", 0), h = p.get_int("WindowH", 0);
  EXPECT_LE(w, display_w * 9 / 10);

  open();  // full screen again, and back to the window it came from
  expect_covers_display();
  e.screen().fullscreen = false;
  settle();
  EXPECT_EQ(front->window_rect().w, w);
  EXPECT_EQ(front->window_rect().h, h);
  front.reset();
  EXPECT_EQ(p.get_int("Fullscreen", -1), 0);

  // A size the player left, at a place on a monitor that has gone since.
  p.set_int("WindowW", 400);
  p.set_int("WindowH", 300);
  p.set_int("WindowX", display_w + 500);
  p.set_int("WindowY", 10);
  open();
  PixelRect r = front->window_rect();
  EXPECT_EQ(r, (PixelRect{(display_w - 400) / 2, (display_h - 300) / 2, 400, 300}));
  front.reset();

  // Values no window can have fall back to the game's own.
  p.set_int("WindowW", -5);
  p.set_int("Fullscreen", 7);
  open();
  r = front->window_rect();
  expect_within_display(r);
  EXPECT_NEAR(r.w * 720.0 / r.h, 1280, 4);
  EXPECT_FALSE(e.screen().fullscreen);
}

TEST_F(WindowChild, TheCommandLinesFullScreenWins) {
  open(true);
  expect_covers_display();
}

}  // namespace
}  // namespace dravoline

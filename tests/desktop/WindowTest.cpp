// The player's window on a real X server with no window manager: where it opens, full screen
// and back, and what it remembers. Window.UnderXvfb runs the WindowChild tests of this program
// on an Xvfb of its own at each of three display sizes; run directly, those skip.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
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

// An Xvfb of its own on a display number that the server picks (-displayfd): `xvfb-run -a`
// can hand two tests running side by side the same number, and one then draws on the other's.
class OwnXvfb {
 public:
  OwnXvfb(const std::string& xvfb, const std::string& size) {
    int fds[2];
    if (::pipe(fds) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      const std::string screen = size + "x24";
      ::execl(xvfb.c_str(), xvfb.c_str(), "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
              "-nolisten", "tcp", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[1]);
    char buf[32] = {};
    ssize_t got = 0, n = 0;
    while (got < static_cast<ssize_t>(sizeof buf) - 1 &&
           (n = ::read(fds[0], buf + got, sizeof buf - 1 - static_cast<std::size_t>(got))) > 0) {
      got += n;
      if (std::memchr(buf, '\n', static_cast<std::size_t>(got))) break;
    }
    ::close(fds[0]);
    if (got > 0) display_ = ":" + std::string(buf, std::strcspn(buf, "\n"));
  }
  ~OwnXvfb() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

constexpr const char* kPrefsVariable = "DRAVOLINE_WINDOW_PREFS";

// Each step is a run of the game of its own, as a player's starts are; the steps of one display
// share a preferences file.
TEST(Window, UnderXvfb) {
  const std::string xvfb = test::find_program("Xvfb");
  if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed (package xvfb)";
  char self[4096];
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(n, 0);
  self[n] = 0;
  for (const char* size : {"800x600", "1280x720", "1920x1080"}) {
    SCOPED_TRACE(size);
    OwnXvfb server(xvfb, size);
    ASSERT_FALSE(server.display().empty());
    test::TempDir prefs;
    for (const char* step : {"OpensWithinTheDisplayAndGoesFullScreenAndBack", "ClosesFullScreen",
                             "ComesBackFullScreenAndLeavesIt", "AGoneMonitorsPlaceIsIgnored",
                             "ValuesNoWindowCanHaveFallBack", "TheCommandLinesFullScreenWins"}) {
      SCOPED_TRACE(step);
      EXPECT_EQ(
          test::run_program({self, std::string("--gtest_filter=WindowChild.") + step},
                            {std::string(kChildVariable) + "=" + size,
                             std::string(kPrefsVariable) + "=" + prefs.path().string(),
                             "DISPLAY=" + server.display(), test::window_sanitizer_options()}),
          0);
    }
  }
}

class WindowChild : public testing::Test {
 protected:
  int display_w = 0, display_h = 0;
  Engine e;
  std::unique_ptr<DesktopFrontEnd> front;

  void SetUp() override {
    const char* prefs = std::getenv(kPrefsVariable);
    if (!std::getenv(kChildVariable) || !prefs) GTEST_SKIP() << "runs from Window.UnderXvfb";
    e.set_prefs(PrefsStore::open(std::filesystem::path(prefs) / "prefs.sqlite3", e.log()));
  }
  void open(bool fullscreen = false) {
    FrontEndOptions o;
    o.sound = false;
    o.open_urls = false;
    o.remember_window = true;
    o.fullscreen = fullscreen;
    front = std::make_unique<DesktopFrontEnd>(e, o);
    SDL_Rect d;
    ASSERT_EQ(SDL_GetDisplayBounds(0, &d), 0);
    display_w = d.w;
    display_h = d.h;
    settle();
  }
  void settle() {
    for (int i = 0; i < 20; ++i) {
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
  void expect_game_shape(const PixelRect& r) const {
    EXPECT_NEAR(r.w * 720.0 / r.h, 1280, 4);
    EXPECT_LE(r.w, display_w * 9 / 10);
    EXPECT_LE(r.h, display_h * 9 / 10);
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
  expect_game_shape(first);
  EXPECT_NEAR(first.x + first.w / 2, display_w / 2, 1);

  e.screen().fullscreen = true;
  settle();
  expect_covers_display();
  e.screen().fullscreen = false;
  settle();
  EXPECT_EQ(front->window_rect(), first);
  EXPECT_EQ(front->width(), first.w);
}

TEST_F(WindowChild, ClosesFullScreen) {
  open();
  e.screen().fullscreen = true;
  settle();
  front.reset();
  EXPECT_EQ(e.prefs().get_int("Fullscreen", -1), 1);
}

TEST_F(WindowChild, ComesBackFullScreenAndLeavesIt) {
  const int w = e.prefs().get_int("WindowW", 0), h = e.prefs().get_int("WindowH", 0);
  open();
  expect_game_shape({0, 0, w, h});
  expect_covers_display();
  e.screen().fullscreen = false;
  settle();
  EXPECT_EQ(front->window_rect().w, w);
  EXPECT_EQ(front->window_rect().h, h);
  front.reset();
  EXPECT_EQ(e.prefs().get_int("Fullscreen", -1), 0);
  // For the next step: a size the player left, on a monitor that has gone since.
  e.prefs().set_int("WindowW", 400);
  e.prefs().set_int("WindowH", 300);
  e.prefs().set_int("WindowX", 20000);
  e.prefs().set_int("WindowY", 10);
}

TEST_F(WindowChild, AGoneMonitorsPlaceIsIgnored) {
  open();
  EXPECT_EQ(front->window_rect(),
            (PixelRect{(display_w - 400) / 2, (display_h - 300) / 2, 400, 300}));
  front.reset();
  e.prefs().set_int("WindowW", -5);
  e.prefs().set_int("Fullscreen", 7);
}

TEST_F(WindowChild, ValuesNoWindowCanHaveFallBack) {
  open();
  const PixelRect r = front->window_rect();
  expect_within_display(r);
  expect_game_shape(r);
  EXPECT_FALSE(e.screen().fullscreen);
}

TEST_F(WindowChild, TheCommandLinesFullScreenWins) {
  open(true);
  expect_covers_display();
}

}  // namespace
}  // namespace dravoline

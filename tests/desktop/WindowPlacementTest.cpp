// Where the window opens, for display layouts that a window manager or Xvfb gives.

#include "desktop/WindowPlacement.h"

#include <gtest/gtest.h>

namespace dravoline {
namespace {

struct PlaceCase {
  const char* name;
  std::vector<PixelRect> displays;
  WindowRequest request;
  PixelRect expected;
};
std::ostream& operator<<(std::ostream& o, const PlaceCase& c) {
  return o << c.name;
}

WindowRequest request(int w, int h, bool remembered = false, std::optional<int> x = {},
                      std::optional<int> y = {}) {
  WindowRequest r;
  r.w = w;
  r.h = h;
  r.remembered_size = remembered;
  r.x = x;
  r.y = y;
  return r;
}

class WindowPlacementCases : public testing::TestWithParam<PlaceCase> {};

TEST_P(WindowPlacementCases, OpensWithinADisplay) {
  const PlaceCase& c = GetParam();
  const PixelRect got = place_window(c.displays, c.request);
  EXPECT_EQ(got, c.expected) << got.x << "," << got.y << " " << got.w << "x" << got.h;
  if (c.displays.empty()) return;
  bool inside = false;
  for (const PixelRect& d : c.displays)
    inside = inside || (got.x >= d.x && got.y >= d.y && got.x + got.w <= d.x + d.w &&
                        got.y + got.h <= d.y + d.h);
  EXPECT_TRUE(inside);
}

const PixelRect k800{0, 0, 800, 600}, k720{0, 0, 1280, 720}, k1080{0, 0, 1920, 1080};
// A laptop panel with a monitor to its right; the monitor's bounds lose a top bar.
const PixelRect kLeft{0, 0, 1366, 768}, kRight{1366, 27, 1920, 1053};

INSTANTIATE_TEST_SUITE_P(
    Layouts, WindowPlacementCases,
    testing::Values(
        // 90% of 800 wide is 720: the game's 16:9 at 720×405, centred (never at −240,−60).
        PlaceCase{"small", {k800}, request(1280, 720), {40, 97, 720, 405}},
        PlaceCase{"same_size", {k720}, request(1280, 720), {64, 36, 1152, 648}},
        PlaceCase{"full_hd", {k1080}, request(1280, 720), {320, 180, 1280, 720}},
        PlaceCase{"command_line_too_big", {k1080}, request(2560, 1440), {96, 54, 1728, 972}},
        PlaceCase{"remembered_size_fills", {k720}, request(1280, 720, true), {0, 0, 1280, 720}},
        PlaceCase{
            "remembered_place", {k1080}, request(1000, 600, true, 100, 200), {100, 200, 1000, 600}},
        PlaceCase{"remembered_place_pulled_in",
                  {k1080},
                  request(1000, 600, true, 1800, 900),
                  {920, 480, 1000, 600}},
        PlaceCase{"on_the_second_monitor",
                  {kLeft, kRight},
                  request(1280, 720, true, 1500, 100),
                  {1500, 100, 1280, 720}},
        // The second monitor is gone: its position is ignored, the window centred on the first.
        PlaceCase{
            "removed_monitor", {kLeft}, request(1280, 720, true, 1500, 100), {43, 24, 1280, 720}},
        PlaceCase{"above_every_display",
                  {kLeft, kRight},
                  request(800, 600, true, 200, -900),
                  {283, 84, 800, 600}},
        PlaceCase{"no_display_known", {}, request(1280, 720), {0, 0, 1280, 720}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dravoline

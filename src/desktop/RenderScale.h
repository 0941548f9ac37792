#pragma once
// The 3D view's render scale (its size as a share of the window's, each way). Fixed by the
// setting "render.scale", or automatic (0): it steps down while half-second spans of frames run
// over their budget at the median, and back up while they have room for the next step. A step
// down that saves less than a tenth is taken back and not tried again for half a minute: on a
// software rasteriser, stretching the smaller view over the window can cost what it saves.
// Where the frames are held to the display's refresh (vsync) they show no room, so after a while
// without a slow span it tries the next step up, and waits twice as long each time that turns
// out slow.

#include <array>
#include <vector>

namespace dravoline {

class RenderScale {
 public:
  static constexpr double kBudgetMs = 1000.0 / 60;
  static constexpr std::array<float, 5> kSteps{1.0f, 0.85f, 0.7f, 0.6f, 0.5f};
  static constexpr int kSpan = 30;      // frames judged together
  static constexpr double kRoom = 0.7;  // a step up costs up to 1 / 0.85² ≈ 1.38× in the 3D view
  static constexpr int kFirstProbe = 6;  // good spans before a held-to-refresh trial step up
  static constexpr int kLongestProbe = 64;
  static constexpr double kMustSave = 0.9;  // of the median before a step down
  static constexpr int kHoldSpans = 60;

  // 0: automatic; otherwise the scale, which must lie in 0.25…1.
  explicit RenderScale(float fixed = 0);
  static bool valid_setting(double value) { return value == 0 || (value >= 0.25 && value <= 1); }

  bool automatic() const { return fixed_ == 0; }
  float scale() const { return automatic() ? kSteps[step_] : fixed_; }
  // One frame's cost in milliseconds, start to swap; `vsync`: frames wait for the display.
  void frame(double ms, bool vsync);

 private:
  void change(std::size_t step);

  float fixed_;
  std::size_t step_ = 0;
  std::vector<double> span_;
  int good_spans_ = 0;
  int probe_after_ = kFirstProbe;
  bool probing_ = false;  // the last step up was a trial
  bool stepped_down_ = false;
  double before_ = 0;                       // the median that made the last step down
  std::size_t lowest_ = kSteps.size() - 1;  // the lowest step worth trying now
  int held_spans_ = 0;
};

}  // namespace dravoline

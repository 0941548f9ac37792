#include "desktop/RenderScale.h"

#include <algorithm>

namespace dravoline {

RenderScale::RenderScale(float fixed) : fixed_(valid_setting(fixed) ? fixed : 1.0f) {
  span_.reserve(kSpan);
}

void RenderScale::change(std::size_t step) {
  step_ = step;
  good_spans_ = 0;
}

void RenderScale::frame(double ms, bool vsync) {
  if (!automatic()) return;
  span_.push_back(ms);
  if (span_.size() < kSpan) return;
  std::nth_element(span_.begin(), span_.begin() + kSpan / 2, span_.end());
  const double median = span_[kSpan / 2];
  span_.clear();
  if (held_spans_ > 0 && --held_spans_ == 0) lowest_ = kSteps.size() - 1;

  // A step down that did not make the frames cheaper (a renderer whose stretching of the smaller
  // view costs what it saves) is taken back, and no lower step is tried for a while.
  if (stepped_down_) {
    stepped_down_ = false;
    if (median > kMustSave * before_) {
      lowest_ = step_ - 1;
      held_spans_ = kHoldSpans;
      change(step_ - 1);
      return;
    }
  }
  if (median > kBudgetMs) {
    if (probing_) probe_after_ = std::min(2 * probe_after_, kLongestProbe);
    probing_ = false;
    if (step_ < lowest_) {
      before_ = median;
      stepped_down_ = true;
      change(step_ + 1);
    }
    return;
  }
  probing_ = false;
  if (step_ == 0) return;
  if (median < kRoom * kBudgetMs) {
    change(step_ - 1);
  } else if (vsync && ++good_spans_ >= probe_after_) {
    change(step_ - 1);
    probing_ = true;
  }
}

}  // namespace dravoline

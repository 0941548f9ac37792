#pragma once
// How the user interface's reference screen maps onto a window. fit(): the reference screen is
// the window itself, scaled uniformly so that 1280×720 fits, so it is 1280 wide and taller on a
// 4:3 window, 720 high and wider on 21:9; elements anchored to edges and corners follow them.
// letterbox(): exactly 1280×720, scaled to fit and centred (the full-screen ad's card).

#include "platform/core/Math.h"
#include "platform/ui/RectTransform.h"

namespace dravoline {

struct ScreenFit {
  float scale = 1;
  float x = 0;  // window position of the reference screen's top-left corner
  float y = 0;
  float width = RectTransform::kReferenceWidth;  // the reference screen's size
  float height = RectTransform::kReferenceHeight;

  static ScreenFit fit(int window_width, int window_height);
  static ScreenFit letterbox(int window_width, int window_height);

  Rect screen() const { return {0, 0, width, height}; }

  Rect to_window(const Rect& reference) const {
    return {x + reference.x * scale, y + reference.y * scale, reference.w * scale,
            reference.h * scale};
  }
  Vec2 to_window(Vec2 reference) const {
    return {x + reference.x * scale, y + reference.y * scale};
  }
  Vec2 to_reference(Vec2 window) const { return {(window.x - x) / scale, (window.y - y) / scale}; }
};

inline bool contains(const Rect& r, Vec2 p) {
  return p.x >= r.x && p.x < r.x + r.w && p.y >= r.y && p.y < r.y + r.h;
}

}  // namespace dravoline

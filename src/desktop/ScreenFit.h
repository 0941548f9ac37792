#pragma once
// Where the 1280×720 reference screen of the user interface sits in a window: scaled uniformly
// to fit and centred, so that layouts keep their proportions on any window shape.

#include "platform/core/Math.h"
#include "platform/ui/RectTransform.h"

namespace dravoline {

struct ScreenFit {
  float scale = 1;
  float x = 0;  // window position of the reference screen's top-left corner
  float y = 0;

  static ScreenFit fit(int window_width, int window_height);

  Rect to_window(const Rect& reference) const {
    return {x + reference.x * scale, y + reference.y * scale, reference.w * scale,
            reference.h * scale};
  }
  Vec2 to_window(Vec2 reference) const { return {x + reference.x * scale, y + reference.y * scale}; }
  Vec2 to_reference(Vec2 window) const {
    return {(window.x - x) / scale, (window.y - y) / scale};
  }
};

inline bool contains(const Rect& r, Vec2 p) {
  return p.x >= r.x && p.x < r.x + r.w && p.y >= r.y && p.y < r.y + r.h;
}

}  // namespace dravoline

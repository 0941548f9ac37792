#pragma once
// Placement of a user-interface element, in pixels of the reference screen: an anchor point
// inside the parent's rect (0…1 each way, y down), an offset from it, a size and a pivot. The
// reference screen is 1280×720 at 16:9 and grows along the longer side on other shapes (the
// window decides), so an element anchored to an edge or a corner stays there.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace dravoline {

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;  // top-left corner and size, y down
};

class RectTransform : public Component {
 public:
  static constexpr float kReferenceWidth = 1280;
  static constexpr float kReferenceHeight = 720;

  Vec2 anchor{0.5f, 0.5f};
  Vec2 offset{0, 0};
  Vec2 size{100, 100};
  Vec2 pivot{0.5f, 0.5f};
  bool stretch = false;  // fill the parent's rect, ignoring anchor, offset and size
  bool stretch_width =
      false;  // as wide as the parent (a bar across the screen), placed as usual up and down

  // The element's rect on a reference screen, through its parents' rects; by default the
  // 1280×720 one.
  Rect reference_rect() const { return reference_rect({0, 0, kReferenceWidth, kReferenceHeight}); }
  Rect reference_rect(const Rect& screen) const;
};

}  // namespace dravoline

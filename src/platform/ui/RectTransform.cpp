/*
 * Works out an element's rect recursively from its nearest ancestor with a RectTransform, or from
 * the screen when there is none.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"

namespace dravoline {

Rect RectTransform::reference_rect(const Rect& screen) const {
  Rect parent = screen;
  for (GameObject* p = object().parent(); p; p = p->parent())
    if (auto* rt = p->get_component<RectTransform>()) {
      parent = rt->reference_rect(screen);
      break;
    }
  if (stretch) return parent;
  const float ax = parent.x + anchor.x * parent.w + offset.x;
  const float ay = parent.y + anchor.y * parent.h + offset.y;
  if (stretch_width) return {parent.x, ay - pivot.y * size.y, parent.w, size.y};
  // With the defaults on 1280×720, x is 640 - 50 = 590.
  return {ax - pivot.x * size.x, ay - pivot.y * size.y, size.x, size.y};
}

}  // namespace dravoline

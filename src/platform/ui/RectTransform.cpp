#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"

namespace dravoline {

Rect RectTransform::reference_rect() const {
  Rect parent{0, 0, kReferenceWidth, kReferenceHeight};
  for (GameObject* p = object().parent(); p; p = p->parent())
    if (auto* rt = p->get_component<RectTransform>()) {
      parent = rt->reference_rect();
      break;
    }
  if (stretch) return parent;
  const float ax = parent.x + anchor.x * parent.w + offset.x;
  const float ay = parent.y + anchor.y * parent.h + offset.y;
  return {ax - pivot.x * size.x, ay - pivot.y * size.y, size.x, size.y};
}

}  // namespace dravoline

#pragma once
// A UI element for the tests: a child with a rect at an offset from its parent's top left corner.

#include <string>

#include "platform/core/Engine.h"
#include "platform/ui/RectTransform.h"

namespace dravoline::test {

inline GameObject& ui_element(Engine& e, const std::string& name, GameObject& parent, Vec2 offset,
                              Vec2 size, Vec2 anchor = {0, 0}) {
  GameObject& o = e.create(name, &parent);
  auto& rt = o.add_component<RectTransform>();
  rt.anchor = anchor;
  rt.pivot = anchor;
  rt.offset = offset;
  rt.size = size;
  return o;
}

}  // namespace dravoline::test

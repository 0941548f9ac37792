#pragma once
// The heads-up displays that missions fill hold their texts in their children (child 0 the
// value, child 1 the label).

#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace dravoline {

inline void set_display_text(GameObject* display, std::size_t child, const std::string& text) {
  if (!display) return;
  if (GameObject* c = display->child(child))
    if (auto* t = c->get_component<Text>()) t->text = text;
}

}  // namespace dravoline

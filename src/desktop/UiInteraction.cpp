#include "desktop/UiInteraction.h"

#include "platform/ui/Button.h"

namespace dravoline {

bool UiInteraction::pointer_down(int pointer, Vec2 window) {
  Button* b = layout_.button_at(window);
  if (!b) return false;
  pressed_[pointer] = b;
  return true;
}

void UiInteraction::pointer_up(int pointer, Vec2 window) {
  auto it = pressed_.find(pointer);
  if (it == pressed_.end()) return;
  const Button* was = it->second;
  pressed_.erase(it);
  if (Button* b = layout_.button_at(window); b && b == was) b->click();
}

UiInteraction::State UiInteraction::state(const Button* button) const {
  if (!button) return State::normal;
  for (auto& [pointer, b] : pressed_)
    if (b == button) return State::pressed;
  if (has_mouse_ && layout_.button_at(mouse_) == button) return State::hovered;
  return State::normal;
}

}  // namespace dravoline

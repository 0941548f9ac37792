/*
 * Turns pointer events into button clicks and held press areas. A pointer going down is entered in
 * one of two maps, by button or by pad; moves update only pad pointers, and going up clears its
 * entry. Which pads are held is worked out later, in update_press_areas, from the stored positions
 * and the layout of that moment.
 */
#include "desktop/UiInteraction.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/PressArea.h"

namespace dravoline {

bool UiInteraction::pointer_down(int pointer, Vec2 window) {
  if (Button* b = layout_.button_at(window)) {
    pressed_[pointer] = b;
    return true;
  }
  if (layout_.press_area_at(window)) {
    pad_pointers_[pointer] = window;
    return true;
  }
  return false;
}

void UiInteraction::pointer_moved(int pointer, Vec2 window) {
  if (auto it = pad_pointers_.find(pointer); it != pad_pointers_.end()) it->second = window;
}

void UiInteraction::pointer_up(int pointer, Vec2 window) {
  pad_pointers_.erase(pointer);
  auto it = pressed_.find(pointer);
  if (it == pressed_.end()) return;
  const Button* was = it->second;
  pressed_.erase(it);
  // `was` may point to a destroyed button, so it is only compared; the click goes through the
  // layout's own pointer.
  if (Button* b = layout_.button_at(window); b && b == was) b->click();
}

UiInteraction::State UiInteraction::state(const Button* button) const {
  if (!button) return State::normal;
  // Pressed wins over focused, and focused over hovered. A button stays pressed even while the
  // pointer has slid off it.
  for (auto& [pointer, b] : pressed_)
    if (b == button) return State::pressed;
  if (button == focus_) return State::focused;
  if (has_mouse_ && layout_.button_at(mouse_) == button) return State::hovered;
  return State::normal;
}

void UiInteraction::update_press_areas(const Engine& engine) {
  std::vector<const PressArea*> held;
  for (const auto& [pointer, at] : pad_pointers_)
    if (const PressArea* a = layout_.press_area_at(at)) held.push_back(a);
  // Two fingers on one pad keep it held until both have gone.
  for (PressArea* a : layout_.press_areas())
    a->pressed = std::find(held.begin(), held.end(), a) != held.end();

  // A pad that was held and has gone from the screen (hidden, or its scene replaced) is let go.
  // Only live objects are touched: a freed one is simply not found.
  const auto shown = [&](const PressArea* a) {
    return std::find(layout_.press_areas().begin(), layout_.press_areas().end(), a) !=
           layout_.press_areas().end();
  };
  if (std::any_of(held_areas_.begin(), held_areas_.end(),
                  [&](const PressArea* a) { return !shown(a); })) {
    for (GameObject* o : engine.all_objects())
      if (auto* a = o->get_component<PressArea>();
          a && !shown(a) &&
          std::find(held_areas_.begin(), held_areas_.end(), a) != held_areas_.end())
        a->pressed = false;
  }
  held_areas_ = std::move(held);
}

}  // namespace dravoline

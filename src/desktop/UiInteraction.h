#pragma once
// Button presses by mouse and touch: a pointer that goes down on a button presses it, and the
// button is clicked when that pointer goes up over the same button. Also the hover and press
// state that tints a button while it is drawn.

#include <map>

#include "desktop/PointerTarget.h"
#include "desktop/UiLayout.h"

namespace dravoline {

class Button;

class UiInteraction : public PointerTarget {
 public:
  enum class State { normal, hovered, pressed };

  // The layout must be current when pointers arrive (the front end rebuilds it every frame and
  // whenever the window changes).
  explicit UiInteraction(const UiLayout& layout) : layout_(layout) {}

  bool pointer_down(int pointer, Vec2 window) override;
  void pointer_up(int pointer, Vec2 window) override;
  void mouse_moved(Vec2 window) override { mouse_ = window; has_mouse_ = true; }
  void mouse_left() { has_mouse_ = false; }

  // Stored buttons are only compared with buttons of the current layout, never followed, so a
  // button destroyed while pressed is simply never clicked.
  State state(const Button* button) const;

 private:
  const UiLayout& layout_;
  std::map<int, const Button*> pressed_;
  Vec2 mouse_{0, 0};
  bool has_mouse_ = false;
};

}  // namespace dravoline

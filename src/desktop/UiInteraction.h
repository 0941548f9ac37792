#pragma once
// Button presses and press areas by mouse and touch. A pointer that goes down on a button
// presses it, and the button is clicked when that pointer goes up over the same button. A pointer
// that goes down on a press area (an on-screen pedal) holds whichever press area it is over until
// it goes up, so a finger may slide from one pad to the next. Also the hover, press and keyboard
// focus state that tints a button while it is drawn.

#include <map>
#include <vector>

#include "desktop/PointerTarget.h"
#include "desktop/UiLayout.h"

namespace dravoline {

class Button;
class Engine;
class PressArea;

class UiInteraction : public PointerTarget {
 public:
  // `focused`: the keyboard and gamepad focus is on it and shown (drawn with a ring).
  enum class State { normal, hovered, pressed, focused };

  // The layout must be current when pointers arrive (the front end rebuilds it every frame and
  // whenever the window changes).
  explicit UiInteraction(const UiLayout& layout) : layout_(layout) {}

  bool pointer_down(int pointer, Vec2 window) override;
  void pointer_up(int pointer, Vec2 window) override;
  void pointer_moved(int pointer, Vec2 window) override;
  void mouse_moved(Vec2 window) override {
    mouse_ = window;
    has_mouse_ = true;
  }
  void mouse_left() { has_mouse_ = false; }

  // The button the keys' focus is on while it is shown, or null; set each frame before drawing.
  void set_focus(const Button* button) { focus_ = button; }

  // Stored buttons are only compared with buttons of the current layout, never followed, so a
  // button destroyed while pressed is simply never clicked.
  State state(const Button* button) const;

  // Whether update_press_areas has anything to do (a pad is held, or was last frame).
  bool press_areas_busy() const { return !pad_pointers_.empty() || !held_areas_.empty(); }
  // Sets every press area's `pressed` from the pad pointers over it, with the layout just built
  // for the coming frame. Press areas that were held and are no longer shown are let go.
  void update_press_areas(const Engine& engine);

 private:
  const UiLayout& layout_;
  std::map<int, const Button*> pressed_;
  std::map<int, Vec2> pad_pointers_;  // pointers that went down on a press area, where they are
  std::vector<const PressArea*>
      held_areas_;  // pressed by the last update; compared, never followed
  const Button* focus_ = nullptr;
  Vec2 mouse_{0, 0};
  bool has_mouse_ = false;
};

}  // namespace dravoline

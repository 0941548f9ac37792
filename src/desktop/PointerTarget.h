#pragma once
// The user interface's side of pointer input: the input mapper offers each pointer that goes
// down to it first, and only pointers that it does not take become touches.

#include "platform/core/Math.h"

namespace dravoline {

class PointerTarget {
 public:
  static constexpr int kMouse = -1;

  virtual ~PointerTarget() = default;
  // Window pixels, y down. True when the pointer landed on a button, which then owns it until
  // it goes up.
  virtual bool pointer_down(int pointer, Vec2 window) = 0;
  virtual void pointer_up(int pointer, Vec2 window) = 0;
  // A pointer that this target owns moved (a finger sliding from one pad to the next).
  virtual void pointer_moved(int /*pointer*/, Vec2 /*window*/) {}
  // Where the mouse is (for hover tints).
  virtual void mouse_moved(Vec2 window) = 0;
};

}  // namespace dravoline

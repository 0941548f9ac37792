#pragma once

#include "platform/core/Component.h"

namespace dravoline {

// A screen area that reports whether a finger (or the mouse button) is held on it: the touch
// screen's pedals and steering buttons. The front end sets `pressed` each frame from the
// pointers over the area's rect.
class PressArea : public Component {
 public:
  bool pressed = false;
};

}  // namespace dravoline

#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace dravoline {

// A free-flying camera for looking around a scene with the mouse and the movement keys. It
// speeds up and slows down over about half a second, so a tap of a key nudges it and a held key
// flies it at a walking car's pace, never out of the city in a blink.
class FlyCam : public Component {
 public:
  float lookSpeed = 15;
  float moveSpeed = 12;     // m/s at full input
  float acceleration = 24;  // m/s², speeding up and slowing down alike
  float rotationX = 0;
  float rotationY = 0;

  Vec3 velocity() const { return velocity_; }
  void on_enable() override { velocity_ = {0, 0, 0}; }
  void update() override;

 private:
  Vec3 velocity_{0, 0, 0};
};

}  // namespace dravoline

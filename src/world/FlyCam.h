#pragma once

#include "platform/core/Component.h"

namespace dravoline {

// A free-flying camera for looking around a scene with the mouse and the movement keys.
class FlyCam : public Component {
 public:
  float lookSpeed = 15;
  float moveSpeed = 15;
  float rotationX = 0;
  float rotationY = 0;

  void update() override;
};

}  // namespace dravoline

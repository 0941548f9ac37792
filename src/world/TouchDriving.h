#pragma once

#include "platform/core/Component.h"

namespace dravoline {

class PressArea;

// Drives the player's car from the on-screen pedals and steering buttons while any is held; when
// none is, the keyboard and the gamepad drive as before.
class TouchDriving : public Component {
 public:
  PressArea* left = nullptr;
  PressArea* right = nullptr;
  PressArea* throttle = nullptr;
  PressArea* brake = nullptr;
  PressArea* handbrake = nullptr;

  void update() override;

 private:
  bool holding_ = false;
};

}  // namespace dravoline

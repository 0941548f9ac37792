#pragma once

#include "platform/core/Component.h"

namespace dravoline {

class PlayLink;

class PressArea;

// Drives the player's car from the on-screen pedals and steering buttons while any is held; when
// none is, the keyboard and the gamepad drive as before.
class TouchDriving : public Component {
 public:
  // The play controller, wired by the play scene's builder; null elsewhere.
  PlayLink* play = nullptr;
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

#pragma once

#include "platform/core/Component.h"
#include "platform/vehicle/CarInput.h"

namespace dravoline {

class CarController;
class GameObject;
class PlayLink;

// Switches the view between the follow camera and the free-flying camera with a key ("f"). The
// camera in use carries the "MainCamera" tag, which the renderer draws from. While the free
// camera is on, the player's car is held on its brakes.
class FlyCamSwitch : public Component {
 public:
  GameObject* free_camera = nullptr;
  GameObject* follow_camera = nullptr;
  const char* key = "f";
  // The play controller, wired by the play scene's builder; null elsewhere (no car to hold).
  PlayLink* play = nullptr;
  // Shown while the free camera is on: that the view is free and which key brings it back.
  GameObject* label = nullptr;

  void Toggle();
  void update() override;
  std::span<const Operation> operations() const override;

 private:
  static constexpr CarInput kHeld{0, 0, 1, 0};
  void hold_car(bool hold);
  CarController* held_ = nullptr;
};

}  // namespace dravoline

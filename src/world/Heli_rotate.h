#pragma once

#include "platform/core/Component.h"

namespace dravoline {

class GameObject;

// Spins a helicopter prop's rotors by a fixed step every frame (not scaled by time, so they keep
// turning while the game is paused).
class Heli_rotate : public Component {
 public:
  GameObject* main_rotor = nullptr;
  GameObject* back_rotor = nullptr;

  void update() override;
};

}  // namespace dravoline

#pragma once

#include "platform/core/Component.h"

namespace dravoline {

// Lights the fire effect (the object's first child) while the player's car is inside the
// object's trigger volume.
class ActiveFire : public Component {
 public:
  void on_trigger_enter(Collider& other) override;
  void on_trigger_exit(Collider& other) override;
};

}  // namespace dravoline

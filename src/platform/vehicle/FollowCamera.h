#pragma once
// The chase camera: in the late update it moves its object smoothly behind and above the target
// car and looks at it, pulled in front of walls between the car and the camera. Disabled, it
// stays where it is; enabled again, it glides back from there.

#include <span>

#include "platform/core/Component.h"

namespace dravoline {

class FollowCamera : public Component {
 public:
  // The car to follow; when null, the player's car (CarRegistry::player) each frame. A set
  // target must outlive the camera's use of it.
  GameObject* target = nullptr;
  float distance = 6.5f;       // m behind
  float height = 2.6f;         // m above the car's origin
  float look_height = 1.0f;    // m above the car's origin, where the camera looks
  float height_damping = 3;    // 1/s
  float rotation_damping = 3;  // 1/s
  bool avoid_walls = true;

  // Jumps to the chase place at once (after the car has been moved).
  void snap();

  void late_update() override;
  std::span<const Operation> operations() const override;

 private:
  GameObject* find_target() const;
  void follow(float yaw_t, float height_t);
};

}  // namespace dravoline

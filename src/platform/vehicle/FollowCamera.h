#pragma once
// The chase camera: in the late update it moves its object smoothly behind and above the target
// car and looks at it, pulled in front of walls between the car and the camera. Disabled, it
// stays where it is; enabled again, it glides back from there. At speed it draws back and up a
// little, so the road ahead stays in view; held, the look-back key (or the gamepad's right stick
// pulled back) shows what is behind the car. The field of view is the game's to set (Camera).

#include <span>
#include <string>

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
  float speed_distance = 1.8f;  // m farther back at widen_kmh and above
  float speed_height = 0.6f;    // m higher there
  float widen_kmh = 150;
  float widen_rate = 1.5f;  // 1/s: how quickly the widening follows the speed
  std::string look_back_key = "c";
  std::string look_back_axis = "Look Y";  // above 0.5: looking back

  bool looking_back() const { return looking_back_; }
  // 0 … 1: how far the speed has widened the view.
  float widening() const { return widen_; }

  // Jumps to the chase place at once (after the car has been moved).
  void snap();

  void late_update() override;
  std::span<const Operation> operations() const override;

 private:
  GameObject* find_target() const;
  void follow(float yaw_t, float height_t);

  float widen_ = 0;
  bool looking_back_ = false;
};

}  // namespace dravoline

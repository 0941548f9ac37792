#pragma once

#include "platform/core/Math.h"

namespace dravoline {

class Collider;

enum class WheelPosition { front_left = 0, front_right = 1, rear_left = 2, rear_right = 3 };

// What one wheel reads of the ground in a physics step: a plain value, copied freely.
struct WheelContact {
  bool grounded = false;
  // Sine of the slip angle: the contact point's velocity in the ground plane, split along the
  // wheel's heading and its axle, is v_axle / |v|. Positive when the contact slides to the
  // right. 0 below 1 m/s and 0 off the ground.
  float slip = 0;
  float forward_speed = 0;   // m/s along the wheel's heading
  float sideways_speed = 0;  // m/s along its axle
  float compression = 0;     // m of suspension travel used
  float load = 0;            // N pressing the tyre on the ground
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 1, 0};
  Collider* ground = nullptr;
};

}  // namespace dravoline

#pragma once

#include <string>

#include "platform/core/Math.h"
#include "platform/core/Tags.h"

namespace dravoline {

// The measurements of a car that CarBuilder puts together. The car's origin is on the ground
// between its wheels when it stands at rest.
struct CarBlueprint {
  float mass = 1200;                 // kg
  Vec3 body_size{1.8f, 0.7f, 4.3f};  // the body box: width, height, length
  float body_clearance = 0.3f;       // its underside above the ground
  Vec4 body_color{0.1f, 0.2f, 0.7f, 1};
  float wheel_radius = 0.34f;
  float wheel_width = 0.25f;
  float track = 1.6f;        // between left and right wheel centres
  float front_axle = 1.35f;  // z of the axles
  float rear_axle = -1.3f;
  float com_height = 0.45f;  // centre of mass above the ground
  // The trigger child that the game's zones look for; no trigger when empty.
  std::string trigger_tag{kPlayerColliderTag};
  bool is_player = false;
  bool with_audio = true;  // an AudioSource on the car for its engine sounds
};

}  // namespace dravoline

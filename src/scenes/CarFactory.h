#pragma once
// The police cars of the roster, built the same way for the garage stand and for the play scene's
// car templates: body, cabin, wheels and a roof light bar, each car with its own look.

#include <array>
#include <string>

#include "platform/core/Math.h"

namespace dravoline {

class GameObject;

struct CarLook {
  std::string name;
  Vec4 body;
  Vec4 trim;
  Vec3 size;  // body length is z, width x, height y
  float wheel_radius;
  int vehicleID;  // flash pattern of the roof lights
  int light_count;
};

inline constexpr int kCarCount = 10;
const std::array<CarLook, kCarCount>& car_looks();

// Names of the parts, for the components that drive them.
inline constexpr const char* kWheelNames[4] = {"wheel_fl", "wheel_fr", "wheel_rl", "wheel_rr"};
inline constexpr const char* kLightBarName = "light_bar";
// The roof lights are children of the light bar named "Sirens0", "Sirens1", ...

// Builds the look of car `index` under `root` (meshes, wheels, light bar with lens flares). The
// root's origin is on the ground between the wheels.
void build_car_model(GameObject& root, int index);

}  // namespace dravoline

#pragma once
// What a player sees of the car, once a frame: where it is and where it points, how fast it goes
// and how far the tail is out. The scripted drivers act on this and nothing else.

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/vehicle/CarController.h"

namespace dravoline::autodrive {

struct CarView {
  Vec2 position{0, 0};    // x, z on the ground
  float heading_deg = 0;  // yaw: 0 points along +z, 90 along +x
  float speed_kmh = 0;
  float drift_deg = 0;  // negative: travelling left of the nose, the tail out to the left
  double time = 0;      // game seconds

  static CarView of(const CarController& car, double now) {
    const Vec3 p = car.object().position();
    const Vec3 f = car.object().forward();
    return {
        {p.x, p.z}, std::atan2(f.x, f.z) * kRad2Deg, car.speed_kmh(), car.drift_angle_deg(), now};
  }
};

// The yaw that points from `from` to `to`.
inline float bearing_deg(Vec2 from, Vec2 to) {
  return std::atan2(to.x - from.x, to.y - from.y) * kRad2Deg;
}

}  // namespace dravoline::autodrive

#pragma once
// A scripted driver that follows an open route of waypoints along the streets and stops at its
// end: it steers at a point a little way ahead on the route, holds a cruising speed, slows for
// the corners and brakes to a stop at the last point. It acts once a frame on what a player sees.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "app/autodrive/CarView.h"
#include "app/autodrive/LapDriver.h"
#include "platform/vehicle/CarInput.h"

namespace dravoline::autodrive {

class RouteDriver {
 public:
  // `route` starts near the car; the car stops at its last point.
  explicit RouteDriver(std::vector<Vec2> route, LapPace pace = {})
      : pts_(std::move(route)), pace_(pace) {
    at_.push_back(0);
    for (std::size_t i = 1; i < pts_.size(); ++i)
      at_.push_back(at_.back() + glm::length(pts_[i] - pts_[i - 1]));
  }

  CarInput next(const CarView& car) {
    track(car.position);
    const float left = length() - s_;
    if (left < 2.5f || done_) {
      done_ = true;
      return {0, 0, 1, 0};
    }
    const float ahead = std::max(pace_.lookahead_m, car.speed_kmh / 3.6f * 0.9f);
    const Vec2 target = s_ + ahead < length()
                            ? point_at(s_ + ahead)
                            : pts_.back() + end_direction() * (s_ + ahead - length());
    const float wanted = wanted_kmh(left);
    const float throttle = std::clamp(0.4f + 0.15f * (wanted - car.speed_kmh), 0.0f, 1.0f);
    const float brake = std::clamp(0.1f * (car.speed_kmh - wanted - 4), 0.0f, 1.0f);
    return {throttle, LapDriver::steer_towards(car, target), brake, 0};
  }

  // The car has come to the end of the route.
  bool done() const { return done_; }
  float length() const { return at_.back(); }

 private:
  Vec2 point_at(float s) const {
    s = std::clamp(s, 0.0f, length());
    std::size_t i = 0;
    while (i + 2 < pts_.size() && at_[i + 1] <= s) ++i;
    const float span = at_[i + 1] - at_[i];
    return pts_[i] + (pts_[i + 1] - pts_[i]) * (span > 0 ? (s - at_[i]) / span : 0.0f);
  }
  Vec2 end_direction() const {
    const Vec2 d = pts_.back() - pts_[pts_.size() - 2];
    return glm::length(d) > 0 ? glm::normalize(d) : Vec2{0, 1};
  }
  float to_corner() const {
    for (std::size_t i = 1; i + 1 < at_.size(); ++i)
      if (at_[i] > s_) return at_[i] - s_;
    return 1e9f;
  }
  // Slow enough at the next corner and at the end, braking at about 5 m/s² on the way there.
  float wanted_kmh(float left) const {
    const float v = pace_.corner_kmh / 3.6f, d = std::max(0.0f, to_corner() - 6);
    const float corner = std::sqrt(v * v + 2 * 5 * d) * 3.6f;
    const float stop = std::sqrt(2 * 3 * std::max(0.0f, left - 2)) * 3.6f;
    return std::min({pace_.cruise_kmh, corner, stop + 6});
  }
  // The nearest point of the route a little behind or ahead of the last one.
  void track(Vec2 p) {
    const float from = started_ ? s_ - 10 : 0;
    const float span = started_ ? 60 : length();
    float best = 1e9f, best_s = s_;
    for (float s = std::max(0.0f, from); s <= std::min(length(), from + span); s += 0.5f) {
      const float d = glm::length(point_at(s) - p);
      if (d < best) best = d, best_s = s;
    }
    started_ = true;
    s_ = std::max(s_, best_s);
  }

  std::vector<Vec2> pts_;
  std::vector<float> at_;
  LapPace pace_;
  float s_ = 0;
  bool started_ = false;
  bool done_ = false;
};

}  // namespace dravoline::autodrive

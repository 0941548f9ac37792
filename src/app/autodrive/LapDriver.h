#pragma once
// A scripted driver that keeps to a closed loop of waypoints (a lane round a track's island, a
// ring of streets round a block): it steers at a point a little way ahead on the loop, holds a
// cruising speed and slows for the corners. It acts once a frame on what a player sees.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "app/autodrive/CarView.h"
#include "platform/vehicle/CarInput.h"

namespace dravoline::autodrive {

struct LapPace {
  float cruise_kmh = 55;
  float corner_kmh = 28;
  float lookahead_m = 14;
};

class LapDriver {
 public:
  // `loop` lists the corners in driving order; the last joins the first.
  explicit LapDriver(std::vector<Vec2> loop, LapPace pace = {})
      : pts_(std::move(loop)), pace_(pace) {
    at_.push_back(0);
    for (std::size_t i = 0; i < pts_.size(); ++i)
      at_.push_back(at_.back() + glm::length(pts_[(i + 1) % pts_.size()] - pts_[i]));
  }

  // The lane round a rectangular island inside a rectangular fence, halfway between the two,
  // driven clockwise seen from above (the island on the right).
  static std::vector<Vec2> round_island(Vec2 centre, Vec2 island_half, Vec2 fence_half) {
    const Vec2 h = (island_half + fence_half) * 0.5f;
    return {centre + Vec2(-h.x, -h.y), centre + Vec2(-h.x, h.y), centre + Vec2(h.x, h.y),
            centre + Vec2(h.x, -h.y)};
  }

  CarInput next(const CarView& car) {
    track(car.position);
    const float ahead = std::max(pace_.lookahead_m, car.speed_kmh / 3.6f * 0.9f);
    return {throttle(car), steer_towards(car, point_at(s_ + ahead)), brake(car), 0};
  }

  // Steering input that turns the car's nose towards `target`, as far as the lock allows.
  static float steer_towards(const CarView& car, Vec2 target) {
    return std::clamp(delta_angle(car.heading_deg, bearing_deg(car.position, target)) / 25.0f,
                      -1.0f, 1.0f);
  }

  // Metres driven along the loop since the first frame.
  float travelled() const { return s_ - s0_; }
  float length() const { return at_.back(); }
  // The point `s` metres along the loop from its first corner (any s, laps wrap round).
  Vec2 point_at(float s) const {
    s = std::fmod(s, length());
    if (s < 0) s += length();
    std::size_t i = 0;
    while (i + 1 < pts_.size() && at_[i + 1] <= s) ++i;
    const Vec2 a = pts_[i], b = pts_[(i + 1) % pts_.size()];
    return a + (b - a) * ((s - at_[i]) / (at_[i + 1] - at_[i]));
  }
  // Metres from `s` to the next corner of the loop.
  float to_corner(float s) const {
    const float w = std::fmod(s, length());
    for (std::size_t i = 1; i < at_.size(); ++i)
      if (at_[i] > w) return at_[i] - w;
    return 0;
  }
  // The bearing of the loop `s` metres from its first corner.
  float bearing_at(float s) const {
    const Vec2 a = point_at(s), b = point_at(s + 0.5f);
    return bearing_deg(a, b);
  }
  // Metres along the loop from its first corner, counting on over the laps.
  float along() const { return s_; }

  // Follows the car along the loop: the nearest point of the loop a little behind or ahead of
  // where it was, so the far side of the loop is never taken for this one.
  void track(Vec2 p) {
    const float from = started_ ? s_ - 10 : 0;
    const float span = started_ ? 60 : length();
    float best = 1e9f, best_s = s_;
    for (float s = from; s <= from + span; s += 0.5f) {
      const float d = glm::length(point_at(s) - p);
      if (d < best) best = d, best_s = s;
    }
    if (!started_) s0_ = best_s, started_ = true;
    s_ = std::max(s_, best_s);
  }

 private:
  float wanted_kmh() const {
    // Slow enough at the corner, braking at about 5 m/s² on the way there.
    const float v = pace_.corner_kmh / 3.6f, d = std::max(0.0f, to_corner(s_) - 6);
    return std::min(pace_.cruise_kmh, std::sqrt(v * v + 2 * 5 * d) * 3.6f);
  }
  float throttle(const CarView& car) const {
    return std::clamp(0.4f + 0.15f * (wanted_kmh() - car.speed_kmh), 0.0f, 1.0f);
  }
  float brake(const CarView& car) const {
    return std::clamp(0.1f * (car.speed_kmh - wanted_kmh() - 4), 0.0f, 1.0f);
  }

  std::vector<Vec2> pts_;
  std::vector<float> at_;
  LapPace pace_;
  float s_ = 0, s0_ = 0;
  bool started_ = false;
};

}  // namespace dravoline::autodrive

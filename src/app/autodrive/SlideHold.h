#pragma once
// One slide as a player throws it: a short handbrake flick with the wheel turned in, then
// throttle and counter-steer holding the drift angle and the speed for as long as it is wanted.
// Acts once a frame on what a player sees.

#include <algorithm>

#include "app/autodrive/CarView.h"
#include "platform/vehicle/CarInput.h"

namespace dravoline::autodrive {

class SlideHold {
 public:
  // `side` is +1 for a slide round a right-hand bend (the tail out to the left), -1 for a left.
  void begin(double now, float side, float angle_deg, float hold_kmh) {
    since_ = now;
    side_ = side;
    angle_ = angle_deg;
    hold_ = hold_kmh;
    integral_ = 0;
    holding_ = false;
  }
  void set_angle(float angle_deg) { angle_ = angle_deg; }
  void set_speed(float hold_kmh) { hold_ = hold_kmh; }
  double started() const { return since_; }

  CarInput next(const CarView& car) {
    if (car.time - since_ < kFlick) return {0.5f, side_, 0, 1};
    // Worked in the frame of a right-hand slide: beta is negative with the tail out.
    const float beta = car.drift_deg * side_;
    if (!holding_) last_beta_ = beta, holding_ = true;
    const float err = beta + angle_;  // > 0: not sideways enough
    integral_ = std::clamp(integral_ + err / 60, -20.0f, 20.0f);
    const float turn = 0.03f * err + 0.02f * integral_ + 0.005f * (beta - last_beta_) * 60;
    last_beta_ = beta;
    const float throttle = 0.6f + 0.03f * err + 0.05f * (hold_ - car.speed_kmh);
    return {std::clamp(throttle, 0.0f, 1.0f), std::clamp(turn, -1.0f, 1.0f) * side_, 0, 0};
  }

 private:
  static constexpr double kFlick = 0.3;
  double since_ = 0;
  float side_ = 1, angle_ = 30, hold_ = 40;
  float integral_ = 0, last_beta_ = 0;
  bool holding_ = false;
};

}  // namespace dravoline::autodrive

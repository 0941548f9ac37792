#pragma once
// A scripted driver for tests on real physics.

#include <algorithm>

#include "platform/vehicle/CarController.h"
#include "platform/vehicle/CarInput.h"

namespace dravoline::test {

// Slides the car round a right-hand bend like a player would: full throttle up to the entry
// speed, a short handbrake flick with the wheel turned in, then throttle and counter-steer to
// hold the drift angle and the speed. It sees what a player sees (the car's angle and speed)
// and acts once per frame.
class DriftDriver {
 public:
  DriftDriver(float entry_kmh, float hold_kmh) : entry_(entry_kmh), hold_(hold_kmh) {}

  CarInput next(const CarController& car, double now) {
    const float v = car.speed_kmh();
    const float beta = car.drift_angle_deg();  // negative: the tail is out to the left
    switch (phase_) {
      case Phase::run_up:
        if (v < entry_) return {1, 0, 0, 0};
        phase_ = Phase::flick;
        since_ = now;
        [[fallthrough]];
      case Phase::flick:
        if (now - since_ < 0.3) return {0.5f, 1, 0, 1};
        phase_ = Phase::hold;
        last_beta_ = beta;
        [[fallthrough]];
      case Phase::hold: {
        const float err = beta + kAngle;  // > 0: not sideways enough
        integral_ += err / 60;
        const float turn = 0.03f * err + 0.02f * integral_ + 0.005f * (beta - last_beta_) * 60;
        last_beta_ = beta;
        const float throttle = 0.6f + 0.03f * err + 0.05f * (hold_ - v);
        return {std::clamp(throttle, 0.0f, 1.0f), std::clamp(turn, -1.0f, 1.0f), 0, 0};
      }
    }
    return {};
  }

 private:
  static constexpr float kAngle = 30;
  enum class Phase { run_up, flick, hold };
  Phase phase_ = Phase::run_up;
  float entry_, hold_;
  double since_ = 0;
  float integral_ = 0;
  float last_beta_ = 0;
};

}  // namespace dravoline::test

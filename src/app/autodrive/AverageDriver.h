#pragma once
// The average player, for measuring how long drift missions should allow: drives round a loop
// of streets and throws one slide at each corner (a handbrake flick and a short held slide
// that carries the car round), then catches it and drives straight on to the next corner.
// On a block of the city that is a slide every 8 to 9 seconds. Acts once a frame on what a
// player sees.

#include <cmath>
#include <utility>
#include <vector>

#include "app/autodrive/CarView.h"
#include "app/autodrive/LapDriver.h"
#include "app/autodrive/SlideHold.h"
#include "platform/vehicle/CarInput.h"

namespace dravoline::autodrive {

struct AverageStyle {
  float cruise_kmh = 38;
  float flick_m = 16;    // the flick comes this far before the corner
  float angle_deg = 30;  // drift angle held
  float hold_kmh = 40;
  float catch_deg = 15;  // the slide is caught when travelling this close to the next street
};

class AverageDriver {
 public:
  explicit AverageDriver(std::vector<Vec2> loop, AverageStyle style = {})
      : route_(std::move(loop), {style.cruise_kmh, style.cruise_kmh, 14}), style_(style) {}

  CarInput next(const CarView& car) {
    route_.track(car.position);
    const float travel = car.heading_deg + car.drift_deg;
    switch (phase_) {
      case Phase::cruise: {
        const float corner = route_.to_corner(route_.along());
        if (corner < style_.flick_m && car.speed_kmh > 30) {
          next_bearing_ = route_.bearing_at(route_.along() + corner + 1);
          const float turn = delta_angle(route_.bearing_at(route_.along()), next_bearing_);
          if (std::abs(turn) > 45) {
            slide_.begin(car.time, turn > 0 ? 1.0f : -1.0f, style_.angle_deg, style_.hold_kmh);
            phase_ = Phase::slide;
            ++slides_;
            return slide_.next(car);
          }
        }
        return route_.next(car);
      }
      case Phase::slide:
        if (car.time - slide_.started() > 0.5 &&
            std::abs(delta_angle(travel, next_bearing_)) < style_.catch_deg) {
          phase_ = Phase::recover;
          break;
        }
        return slide_.next(car);
      case Phase::recover:
        break;
    }
    // Catch the slide: the nose back along the street, a little throttle.
    if (std::abs(car.drift_deg) < 5) phase_ = Phase::cruise;
    CarInput in = route_.next(car);
    in.throttle = 0.35f;
    in.brake = 0;
    return in;
  }

  int slides() const { return slides_; }

 private:
  enum class Phase { cruise, slide, recover };
  LapDriver route_;
  AverageStyle style_;
  SlideHold slide_;
  Phase phase_ = Phase::cruise;
  float next_bearing_ = 0;
  int slides_ = 0;
};

}  // namespace dravoline::autodrive

#pragma once
// The good player, for measuring how long drift missions should allow: links slides. It drifts
// round and round a centre (an open square of the city, a track's island) and lets the tail come
// in between slides just long enough for the last one to be credited. A held slide carries the
// car round a circle of its own; a moment on grip moves that circle along the way the car goes,
// so the driver takes its breaks when that brings the slide's circle back over the centre.
// Acts once a frame on what a player sees.

#include <algorithm>
#include <cmath>

#include "app/autodrive/CarView.h"
#include "app/autodrive/LapDriver.h"
#include "app/autodrive/SlideHold.h"
#include "platform/vehicle/CarInput.h"

namespace dravoline::autodrive {

struct GoodStyle {
  float angle_deg = 30;    // drift angle held in a slide
  double min_slide_s = 2;  // a slide lasts at least this long
  double max_slide_s = 6;  // and at most about this long
  float caught_deg = 12;   // the tail counts as in below this drift angle
  double ease_s = 0.6;     // and stays in this long between slides, so the last one is credited
  double break_s = 0.9;    // about how long a break takes, catching the slide included
};

class GoodDriver {
 public:
  // Clockwise round `centre` (seen from above) at `radius` metres, the centre on the right.
  GoodDriver(Vec2 centre, float radius, GoodStyle style = {})
      : centre_(centre), radius_(radius), style_(style) {}

  CarInput next(const CarView& car) {
    const float d = glm::length(car.position - centre_);
    // The slides' circles sit about half a break's run off the centre, so the slides turn on
    // that much less than the radius: v²/turn = radius - v·break/2.
    const float half_break = 0.5f * turn_ * static_cast<float>(style_.break_s);
    const float v_slide =
        (-half_break + std::sqrt(half_break * half_break + 4 * turn_ * radius_)) / 2 * 3.6f;
    const float v = car.speed_kmh / 3.6f;
    const float psi = (car.heading_deg + car.drift_deg) * kDeg2Rad;
    const Vec2 travel{std::sin(psi), std::cos(psi)};
    const Vec2 right{travel.y, -travel.x};
    // Where the slide's own circle has its centre, and how far ahead of it the true centre is.
    learn_turn(car, psi, v);
    const Vec2 slide_centre = car.position + right * (v * v / turn_);
    const float ahead = glm::dot(centre_ - slide_centre, travel);
    switch (phase_) {
      case Phase::run_up:
        if (car.speed_kmh < v_slide * 0.85f || d < radius_) return grip(car, d);
        return swing_out(car, v_slide);
      case Phase::slide:
        // Break when the grip ahead carries the slide's circle as far past the centre as it
        // is short of it now.
        if (car.time - slide_.started() > style_.min_slide_s &&
            ahead > 0.5f * v * static_cast<float>(style_.break_s) * patience(car.time) &&
            ahead > 0.85f * glm::length(centre_ - slide_centre)) {
          phase_ = Phase::ease;
          calm_since_ = car.time;
          return catch_slide(car);
        }
        return slide_.next(car);
      case Phase::ease:
        if (std::abs(car.drift_deg) > style_.caught_deg) calm_since_ = car.time;
        if (car.time - calm_since_ < style_.ease_s || ahead > 0) return catch_slide(car);
        return swing_out(car, v_slide);
    }
    return {};
  }

 private:
  // The sideways pull of a held slide, m/s², as the driver feels it: speed times how fast the
  // way the car goes turns.
  void learn_turn(const CarView& car, float psi, float v) {
    // Over a fifth of a second: a frame may hold no physics step.
    if (phase_ != Phase::slide || car.time - slide_.started() < 0.8) {
      window_start_ = -1;
      return;
    }
    if (window_start_ < 0) {
      window_start_ = car.time;
      window_psi_ = psi;
      return;
    }
    if (car.time - window_start_ < 0.2) return;
    const float rate = delta_angle(window_psi_ * kRad2Deg, psi * kRad2Deg) * kDeg2Rad /
                       static_cast<float>(car.time - window_start_);
    turn_ += (std::clamp(v * rate, 5.0f, 13.0f) - turn_) * 0.2f;
    window_start_ = car.time;
    window_psi_ = psi;
  }
  // 1 while a slide is young, down to 0 by its longest: any break moves the slide's circle
  // towards the centre then.
  float patience(double now) const {
    const double t =
        (now - slide_.started() - style_.min_slide_s) / (style_.max_slide_s - style_.min_slide_s);
    return static_cast<float>(std::clamp(1 - t, 0.0, 1.0));
  }

  CarInput swing_out(const CarView& car, float v_slide) {
    phase_ = Phase::slide;
    slide_.begin(car.time, 1, style_.angle_deg, v_slide);
    return slide_.next(car);
  }

  // Before the first slide: round the circle on grip, speeding up.
  CarInput grip(const CarView& car, float d) const {
    const Vec2 out = (car.position - centre_) / std::max(d, 1.0f);
    const float a = std::atan2(out.x, out.y) + 14 / radius_;  // a little way on, clockwise
    const Vec2 target = centre_ + Vec2(std::sin(a), std::cos(a)) * radius_;
    return {1, LapDriver::steer_towards(car, target), 0, 0};
  }

  // Between slides: off the throttle, the wheel along the way the car goes, turning in a little.
  static CarInput catch_slide(const CarView& car) {
    return {0.3f, std::clamp(car.drift_deg / 20 + 0.15f, -1.0f, 1.0f), 0, 0};
  }

  enum class Phase { run_up, slide, ease };
  Vec2 centre_;
  float radius_;
  GoodStyle style_;
  SlideHold slide_;
  Phase phase_ = Phase::run_up;
  double calm_since_ = 0;
  float turn_ = 9;
  double window_start_ = -1;
  float window_psi_ = 0;
};

}  // namespace dravoline::autodrive

#pragma once
// A car's own sounds, made from what its controller does: the engine, whose note follows the
// revs of a six-speed box (the drop of each shift is heard) and whose loudness follows the
// throttle; the tyres' squeal, as loud as the rear wheels slip; and a thud for each knock the
// body takes, as loud as the knock's impulse. Its sources are positioned, so another car's engine
// is heard from where that car is, quieter with distance.

#include <array>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace dravoline {

class AudioSource;
class CarController;

class CarAudio : public Component {
 public:
  static constexpr std::array<float, 6> kGearTopKmh{45, 75, 105, 138, 170, 205};  // at kRedline
  static constexpr float kIdleRpm = 850;
  static constexpr float kRedline = 7000;
  static constexpr float kClipRpm = 3000;     // the revs at which the engine clip plays at pitch 1
  static constexpr float kMinImpulse = 1500;  // N s; softer knocks make no sound
  static constexpr float kFullImpulse = 40000;  // N s of a full-volume thud (about 90 km/h)

  // Gives a car the engine, tyre and impact sources (children at the car) and this component.
  static CarAudio& add_to(GameObject& car);

  AudioSource* engine_sound = nullptr;  // looping "engine_loop"
  AudioSource* tyre_sound = nullptr;    // looping "tyre_squeal"
  AudioSource* impact_sound = nullptr;  // one-shots of "impact"
  float engine_volume = 0.45f;
  float squeal_volume = 0.5f;
  float impact_volume = 0.9f;

  int gear() const { return gear_; }
  float rpm() const { return rpm_; }
  // 0 … 1: how hard the tyres squeal now.
  float squeal() const { return squeal_; }
  int impacts() const { return impacts_; }
  float last_impulse() const { return last_impulse_; }

  void start() override;
  void update() override;
  void fixed_update() override;

 private:
  CarController* car() const;
  float rpm_in_gear(int gear, float kmh) const;

  mutable CarController* car_ = nullptr;
  int gear_ = 0;  // 0 … 5
  float rpm_ = kIdleRpm;
  float squeal_ = 0;
  float shift_dip_ = 0;  // seconds left of the throttle lift of a shift
  Vec3 last_velocity_{0, 0, 0};
  Vec3 last_position_{0, 0, 0};
  bool has_last_ = false;
  double last_thud_at_ = -1;
  float last_impulse_ = 0;
  float knock_impulse_ = 0;
  int impacts_ = 0;
};

}  // namespace dravoline

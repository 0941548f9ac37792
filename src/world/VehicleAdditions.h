#pragma once
// The game's additions to every car's controller: the car reset, the five handling switches, the
// drift rate taken from the chosen car, and the drift feed that turns the rear right wheel's
// sideways slip into the play controller's drift amount.

#include <cmath>

#include "platform/core/Component.h"
#include "platform/vehicle/CarExtension.h"

namespace dravoline {

class PlayLink;

class CarController;

class VehicleAdditions : public Component, public CarExtension {
 public:
  // The play controller, wired by the play scene's builder; null elsewhere.
  PlayLink* play = nullptr;
  // Drift points added to the play controller's amount per physics step of a slide.
  float driftX = 6;

  void reset_car();
  void SimulatorPlay();
  void RacingPlay();
  void SemiArcadePlay();
  void DriftPlay();
  void FunPlay();

  // The feed's test: faster than 20 km/h and sliding more than 0.35 (both strict).
  static bool sliding(float speed_kmh, float slip) {
    return speed_kmh > 20 && std::abs(slip) > 0.35f;
  }

  void on_car_start(CarController& car) override;
  void on_drift_step(CarController& car, const WheelContact& rear_right) override;

  void on_create() override;
  void on_destroy() override;
  std::span<const Operation> operations() const override;

 private:
  CarController* controller_ = nullptr;
};

}  // namespace dravoline

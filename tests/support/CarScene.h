#pragma once
// A flat test ground with cars built by CarBuilder, and a recorder of every physics step of a
// car as its extension sees it.

#include <vector>

#include "platform/vehicle/CarBuilder.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/CarExtension.h"
#include "platform/vehicle/VehicleSettings.h"
#include "platform/vehicle/WheelContact.h"
#include "support/PhysicsScene.h"

namespace dravoline::test {

struct CarStep {
  double time;
  float speed_kmh;
  float slip;  // rear right
  bool grounded;
  float drift_deg;
};

class StepRecorder : public CarExtension {
 public:
  void on_car_start(CarController&) override { ++starts; }
  void on_drift_step(CarController& car, const WheelContact& rr) override {
    steps.push_back({car.engine().time().fixed_time(), car.speed_kmh(), rr.slip, rr.grounded,
                     car.drift_angle_deg()});
  }
  int starts = 0;
  std::vector<CarStep> steps;
};

class CarScene : public PhysicsScene {
 public:
  explicit CarScene(int mode = VehicleSettings::drift) {
    VehicleSettings::of(engine).set_handling_mode(mode);
    ground({2000, 1, 2000});
  }

  CarController& car(const Vec3& pos = {0, 0, 0}, float yaw = 0, const CarBlueprint& bp = {}) {
    GameObject& root = engine.create("Car");
    root.set_position(pos);
    root.set_rotation(angle_axis(yaw, {0, 1, 0}));
    return CarBuilder::build(root, bp);
  }
};

}  // namespace dravoline::test

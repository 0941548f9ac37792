#pragma once
// The game's hooks into a car controller. A component on the car implements this and registers
// itself with CarController::add_extension (and removes itself before it goes away).

namespace dravoline {

class CarController;
struct WheelContact;

class CarExtension {
 public:
  virtual ~CarExtension() = default;
  // Once, when the controller starts, after its own start work (at once when the extension is
  // added to a controller that has already started).
  virtual void on_car_start(CarController&) {}
  // Every physics step of an enabled controller, after the wheels have read the ground; the
  // contact of the rear right wheel is passed. Runs often: allocate nothing here.
  virtual void on_drift_step(CarController&, const WheelContact& /*rear_right*/) {}
};

}  // namespace dravoline

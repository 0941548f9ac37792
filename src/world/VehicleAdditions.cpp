#include "world/VehicleAdditions.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/VehicleSettings.h"
#include "platform/vehicle/WheelContact.h"
#include "world/PlayLink.h"

namespace dravoline {

namespace {
constexpr float kResetProbe = 60;        // above the tallest building
constexpr float kResetClearance = 0.5f;  // the car's origin above the surface: wheels just clear
}  // namespace

void VehicleAdditions::on_create() {
  controller_ = object().get_component<CarController>();
  if (controller_) controller_->add_extension(this);
}

void VehicleAdditions::on_destroy() {
  if (controller_) controller_->remove_extension(this);
  controller_ = nullptr;
}

void VehicleAdditions::reset_car() {
  GameObject& car = object();
  const float yaw = car.euler_angles().y + 10;
  Vec3 at = car.position() + Vec3{0, 3, 0};
  Rigidbody* body = car.get_component<Rigidbody>();
  // Set down on top of whatever the car stands in or under (a ramp, a building, another car),
  // found from above the tallest building, so that no reset leaves it inside something.
  if (PhysicsWorld* world = PhysicsWorld::of(engine())) {
    const Vec3 from{at.x, std::max(car.position().y, 0.0f) + kResetProbe, at.z};
    if (auto hit = world->raycast(from, {0, -1, 0}, kResetProbe + 80, body))
      at.y = hit->point.y + kResetClearance;
  }
  // At rest: a reset that kept the spin or the speed would throw the car straight back in.
  if (body)
    body->teleport(at, quat_from_euler({0, yaw, 0}));
  else
    car.set_euler_angles({0, yaw, 0}), car.set_position(at);
}

void VehicleAdditions::SimulatorPlay() {
  VehicleSettings::of(engine()).set_handling_mode(VehicleSettings::simulator);
}
void VehicleAdditions::RacingPlay() {
  VehicleSettings::of(engine()).set_handling_mode(VehicleSettings::racing);
}
void VehicleAdditions::SemiArcadePlay() {
  VehicleSettings::of(engine()).set_handling_mode(VehicleSettings::semi_arcade);
}
void VehicleAdditions::DriftPlay() {
  VehicleSettings::of(engine()).set_handling_mode(VehicleSettings::drift);
}
void VehicleAdditions::FunPlay() {
  VehicleSettings::of(engine()).set_handling_mode(VehicleSettings::fun);
}

void VehicleAdditions::on_car_start(CarController&) {
  // Every car takes its rate from the car the player chose; outside play it keeps its own.
  if (play) driftX = static_cast<float>(play->chosen_car() / 5 + 6);
}

void VehicleAdditions::on_drift_step(CarController& car, const WheelContact& rear_right) {
  // Only the player's slides score: opponents run the same controller but feed nothing.
  if (!play || !car.is_player) return;
  const float slip = rear_right.grounded ? rear_right.slip : 0.0f;
  play->feed_drift(sliding(car.speed_kmh(), slip), driftX);
}

std::span<const Operation> VehicleAdditions::operations() const {
  static constexpr std::array ops{
      op<&VehicleAdditions::reset_car>("reset_car"),
      op<&VehicleAdditions::SimulatorPlay>("SimulatorPlay"),
      op<&VehicleAdditions::RacingPlay>("RacingPlay"),
      op<&VehicleAdditions::SemiArcadePlay>("SemiArcadePlay"),
      op<&VehicleAdditions::DriftPlay>("DriftPlay"),
      op<&VehicleAdditions::FunPlay>("FunPlay"),
  };
  return ops;
}

}  // namespace dravoline

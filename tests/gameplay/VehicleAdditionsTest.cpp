// The game's additions to the cars: reset, handling switches and the opponents' reset.

#include <gtest/gtest.h>

#include "gameplay/PlayFixture.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/AiDriver.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/VehicleSettings.h"
#include "world/VehicleAdditions.h"

namespace dravoline {
namespace {

using test::PlayFixture;

// The car starts at yaw 90 with a roll of 90. The reset drops pitch and roll, adds ten degrees of
// yaw to give 100, and lifts the car from y = 1 to y = 4. The pose is read before another frame
// runs, so gravity has not yet changed it.
TEST(VehicleAdditions, ResetCarStandsATippedCarUprightTurnedTenDegreesAndHigherKeepingItsSpeed) {
  PlayFixture fx;
  fx.frames(2);
  GameObject& car = *fx.play().Player;
  Rigidbody& body = *car.get_component<Rigidbody>();
  body.teleport({-300, 1, 220}, quat_from_euler({0, 90, 90}));  // on its side, facing +x
  body.set_velocity({3, 0, 1});
  const Vec3 before = car.position();
  fx.play().ResetCar();
  const Vec3 e = car.euler_angles();
  EXPECT_NEAR(e.x, 0, 1e-3f);
  EXPECT_NEAR(e.y, 100, 1e-3f);
  EXPECT_NEAR(e.z, 0, 1e-3f);
  EXPECT_NEAR(car.position().y, before.y + 3, 1e-4f);
  EXPECT_NEAR(car.position().x, before.x, 1e-4f);
  // One physics step shows whether the velocity survived the reset. Only x is compared, because
  // gravity changes y during that step.
  fx.frames(1);
  EXPECT_NEAR(body.velocity().x, 3, 0.1f) << "still moving as before";
}

// The mode is one setting shared by the cars, not a field of each. A call made on a rival is
// therefore visible through VehicleSettings, and so are the later calls made on the player's car.
TEST(VehicleAdditions, AHandlingSwitchOnAnyCarChangesEveryCar) {
  PlayFixture fx;
  fx.frames(2);
  EXPECT_EQ(VehicleSettings::handling_mode(), VehicleSettings::drift);  // set at the start of play
  fx.play().RaceCar[0]->call("FunPlay");
  EXPECT_EQ(VehicleSettings::handling_mode(), VehicleSettings::fun);
  struct Case {
    const char* op;
    int mode;
  };
  // The modes are written as plain numbers, so renumbering the constants would fail here.
  for (const Case& c : {Case{"SimulatorPlay", 0}, Case{"RacingPlay", 1}, Case{"SemiArcadePlay", 2},
                        Case{"DriftPlay", 3}, Case{"FunPlay", 4}}) {
    EXPECT_TRUE(fx.play().Player->call(c.op));
    EXPECT_EQ(VehicleSettings::handling_mode(), c.mode) << c.op;
  }
  // The mode belongs to no fixture and outlives this one, so it is put back for tests that run
  // later in the same process.
  VehicleSettings::set_handling_mode(VehicleSettings::drift);
}

// Switching a rival off is what sends it back to the route. Each one is first moved well away from
// the waypoint, so standing there afterwards can only come from the reset.
TEST(VehicleAdditions, SwitchedOffOpponentsWaitAtTheStartOfTheirRoute) {
  PlayFixture fx;
  fx.frames(1);
  for (GameObject* rc : fx.play().RaceCar) rc->set_active(true);
  fx.seconds(1);  // they drive off; put them somewhere else altogether, then switch them off
  GameObject* wp = fx.play().RaceCar[0]->get_component<AiDriver>()->first_waypoint();
  float x = 0;
  for (GameObject* rc : fx.play().RaceCar) {
    // x grows before it is used, so the cars land at 10, 20, 30 and so on, clear of one another.
    rc->get_component<Rigidbody>()->teleport({x += 10, 0.5f, 100}, identity_quat());
    fx.frames(1);
    rc->set_active(false);
  }
  const Vec3 first = fx.play().RaceCar[0]->position();
  EXPECT_EQ(fx.play().RaceCar[0]->name(), "RaceCar1");
  EXPECT_LT(glm::length(first - (wp->position() + Vec3{-5, 0, -5})), 1e-3f);
  // Only the first car gets the (-5, 0, -5) offset. The next two share the waypoint itself, and
  // they are inactive by then.
  for (std::size_t i = 1; i < 3; ++i)
    EXPECT_LT(glm::length(fx.play().RaceCar[i]->position() - wp->position()), 1e-3f) << i;
  EXPECT_GT(glm::dot(fx.play().RaceCar[1]->forward(), wp->forward()), 0.9999f);
}

// The slide is fed in by hand: a grounded wheel with 0.8 slip on a car moving forward at 15. That
// makes the result independent of how the rival happens to drive.
TEST(VehicleAdditions, OpponentSlidesDoNotScoreForThePlayer) {
  PlayFixture fx;
  fx.frames(1);
  GameObject& rival = *fx.play().RaceCar[1];
  rival.set_active(true);
  fx.frames(1);
  CarController& car = *rival.get_component<CarController>();
  car.body()->set_velocity(rival.forward() * 15.0f);
  WheelContact rr;
  rr.grounded = true;
  rr.slip = 0.8f;
  // A non-zero start value exposes a reset of the score as well as an addition to it.
  fx.play().driftAmount = 42;
  for (CarExtension* ext : {static_cast<CarExtension*>(rival.get_component<VehicleAdditions>())})
    ext->on_drift_step(car, rr);
  EXPECT_EQ(fx.play().driftAmount, 42);
}

}  // namespace
}  // namespace dravoline

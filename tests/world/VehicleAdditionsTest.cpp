// The game's additions to the cars: reset, handling switches and the opponents' reset.

#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/AiDriver.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/VehicleSettings.h"
#include "support/PlayFixture.h"
#include "world/VehicleAdditions.h"

namespace dravoline {
namespace {

using test::PlayFixture;

// Wherever the car is caught (on its side in the open, sunk into a ramp, inside a building), the
// reset stands it upright on top of what it was in, turned 10 degrees, at rest, and it stays there.
TEST(VehicleAdditions, ResetCarSetsTheCarUprightOnTopOfWhatItStandsInAtRest) {
  PlayFixture fx;
  fx.frames(2);
  GameObject& car = *fx.play().Player;
  Rigidbody& body = *car.get_component<Rigidbody>();
  auto top_of = [&](const char* path) {
    const GameObject& o = *fx.engine().find(path);
    return o.position().y + o.get_component<BoxCollider>()->size.y / 2;
  };
  const GameObject& ramp = *fx.engine().find("city/ramps/ramp0");
  const GameObject& building = *fx.engine().find("city/blocks/block_0_0/building0");
  struct Case {
    const char* what;
    Vec3 at;
    float surface;
  };
  for (const Case& c : {Case{"in the open", {0, 1, -184}, 0},
                        Case{"inside a ramp", ramp.position() + Vec3{0, 0.2f, 0}, 1.2f},
                        Case{"inside a building", building.position(),
                             top_of("city/blocks/block_0_0/building0")}}) {
    body.teleport(c.at, quat_from_euler({0, 90, 90}));  // on its side, facing +x
    body.set_velocity({3, 0, 1});
    body.set_angular_velocity({0, 2, 1});
    fx.play().ResetCar();
    const Vec3 e = car.euler_angles();
    EXPECT_NEAR(e.x, 0, 1e-3f) << c.what;
    EXPECT_NEAR(e.y, 100, 1e-3f) << c.what;
    EXPECT_NEAR(e.z, 0, 1e-3f) << c.what;
    EXPECT_NEAR(car.position().x, c.at.x, 1e-4f) << c.what;
    EXPECT_NEAR(car.position().y, c.surface + 0.5f, 0.05f) << c.what;
    fx.frames(1);
    EXPECT_LT(glm::length(body.velocity()), 0.5f) << c.what;
    EXPECT_LT(glm::length(body.angular_velocity()), 0.5f) << c.what;
    fx.seconds(1);
    EXPECT_GT(car.position().y, c.surface - 0.5f) << c.what << ": sank into it";
    EXPECT_GT(glm::dot(car.up(), Vec3{0, 1, 0}), 0.95f) << c.what;
  }
}

TEST(VehicleAdditions, AHandlingSwitchOnAnyCarChangesEveryCar) {
  PlayFixture fx;
  fx.frames(2);
  EXPECT_EQ(VehicleSettings::of(fx.engine()).handling_mode(),
            VehicleSettings::drift);  // set at the start of play
  fx.play().RaceCar[0]->call("FunPlay");
  EXPECT_EQ(VehicleSettings::of(fx.engine()).handling_mode(), VehicleSettings::fun);
  struct Case {
    const char* op;
    int mode;
  };
  for (const Case& c : {Case{"SimulatorPlay", 0}, Case{"RacingPlay", 1}, Case{"SemiArcadePlay", 2},
                        Case{"DriftPlay", 3}, Case{"FunPlay", 4}}) {
    EXPECT_TRUE(fx.play().Player->call(c.op));
    EXPECT_EQ(VehicleSettings::of(fx.engine()).handling_mode(), c.mode) << c.op;
  }
}

TEST(VehicleAdditions, SwitchedOffOpponentsWaitInSlotsOfTheirOwnAndSetOffCleanly) {
  PlayFixture fx;
  fx.frames(1);
  auto& cars = fx.play().RaceCar;
  const GameObject& first = *cars[0]->get_component<AiDriver>()->first_waypoint();
  auto switch_off_all = [&] {
    std::array<Vec3, 3> at{};
    for (std::size_t i = 0; i < 3; ++i) {
      // Wherever it was: here all of them in one heap, as a pile-up would leave them.
      cars[i]->get_component<Rigidbody>()->teleport({0, 0.5f + 3.0f * i, 100}, identity_quat());
      fx.frames(1);
      cars[i]->set_active(false);
      at[i] = cars[i]->position();
      EXPECT_GT(at[i].y, 0) << i;
      EXPECT_LT(at[i].y, 1.5f) << i;
      EXPECT_GT(glm::dot(cars[i]->forward(), first.forward()), 0.999f) << "facing along the route";
      EXPECT_LT(glm::length(at[i] - first.position()), 40) << "just before the first waypoint";
    }
    return at;
  };
  for (GameObject* rc : cars) rc->set_active(true);
  fx.seconds(3);
  const auto slots = switch_off_all();
  for (std::size_t i = 0; i < 3; ++i)
    for (std::size_t j = i + 1; j < 3; ++j)
      EXPECT_GT(glm::length(slots[i] - slots[j]), 6) << i << " and " << j << " share a spot";

  // Set off again from the slots: nobody is thrown about, and the next reset finds the same slots.
  for (GameObject* rc : cars) rc->set_active(true);
  float highest = 0;
  for (int f = 0; f < 3 * 60; ++f) {
    fx.frames(1);
    for (GameObject* rc : cars) highest = std::max(highest, rc->position().y);
  }
  EXPECT_LT(highest, 1.5f);
  const auto again = switch_off_all();
  for (std::size_t i = 0; i < 3; ++i) EXPECT_LT(glm::length(again[i] - slots[i]), 1e-3f) << i;
}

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
  fx.play().driftAmount = 42;
  for (CarExtension* ext : {static_cast<CarExtension*>(rival.get_component<VehicleAdditions>())})
    ext->on_drift_step(car, rr);
  EXPECT_EQ(fx.play().driftAmount, 42);
}

}  // namespace
}  // namespace dravoline

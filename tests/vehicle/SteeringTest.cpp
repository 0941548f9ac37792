#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/Rigidbody.h"
#include "support/CarScene.h"

namespace dravoline {
namespace {

using test::CarScene;

// The player's car on the keyboard: Horizontal and Vertical axes and the space key.
struct KeyboardCar {
  explicit KeyboardCar(int mode = VehicleSettings::drift) : s(mode) {
    CarBlueprint bp;
    bp.is_player = true;
    car = &s.car({0, 0, 0}, 0, bp);
    s.frames(30);  // settle on the springs
  }
  void keys(float throttle, float steer, bool handbrake = false) {
    s.engine.input().set_axis("Vertical", throttle);
    s.engine.input().set_axis("Horizontal", steer);
    if (handbrake)
      s.engine.input().press_key("space");
    else
      s.engine.input().release_key("space");
  }
  // Rolling straight ahead at `kmh`, throttle held to keep it there.
  void cruise(float kmh) {
    car->body()->set_velocity(car->object().forward() * (kmh / 3.6f));
    keys(0, 0);
    s.frames(2);
    car->body()->set_velocity(car->object().forward() * (kmh / 3.6f));
  }
  float yaw() const { return car->object().euler_angles().y; }

  CarScene s;
  CarController* car = nullptr;
};

TEST(Steering, AHeldKeyReachesLessLockAtSpeedAndTurnsInMoreSlowly) {
  // The table a keyboard player steers by: the wheel's angle and how soon it gets there.
  struct Row {
    float kmh;
    float min_deg, max_deg;  // the angle a held key settles at
  };
  // Drift mode: a 45.5° lock at rest.
  const Row rows[] = {{0, 42, 46}, {30, 34, 41}, {60, 21, 28}, {90, 11, 15.5f}, {120, 5.5f, 9}};
  float previous_rate = 1e9f;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.kmh);
    EXPECT_LT(CarController::assisted_steer_rate(r.kmh), previous_rate) << "turns in slower";
    previous_rate = CarController::assisted_steer_rate(r.kmh);
    KeyboardCar k;
    k.keys(0, 1);
    // Held at the row's speed along the nose, so neither slowing nor sliding moves the angle.
    const auto hold = [&] {
      k.car->body()->set_velocity(k.car->object().forward() * (r.kmh / 3.6f));
      k.s.frames(1);
    };
    hold();
    const float first_step = k.car->steer_angle_deg();
    for (int i = 0; i < 59; ++i) hold();
    const float held = std::abs(k.car->steer_angle_deg());
    EXPECT_GT(held, r.min_deg);
    EXPECT_LT(held, r.max_deg);
    EXPECT_LT(first_step, held) << "eased in, not at once";
  }
  EXPECT_FLOAT_EQ(CarController::assisted_lock_share(200), CarController::assisted_lock_share(180));
}

TEST(Steering, ATapAtMotorwaySpeedChangesTheHeadingNotTheDirection) {
  KeyboardCar k;
  k.cruise(115);
  const float yaw0 = k.yaw();
  k.keys(1, 1);
  k.s.run(0.2);
  k.keys(1, 0);
  float worst_drift = 0;
  for (int i = 0; i < 4 * 60; ++i) {
    k.s.frames(1);
    worst_drift = std::max(worst_drift, std::abs(k.car->drift_angle_deg()));
  }
  const float turned = delta_angle(yaw0, k.yaw());
  EXPECT_GT(turned, 0.5f) << "the tap turned the car";
  EXPECT_LT(turned, 20.0f);
  EXPECT_LT(worst_drift, 8.0f) << "no slide";
  EXPECT_GT(k.car->speed_kmh(), 95.0f);
  EXPECT_EQ(k.car->grounded_wheels(), 4);
}

TEST(Steering, AHandbrakeTurnStillThrowsASlideInDriftMode) {
  for (float kmh : {40.0f, 60.0f, 80.0f}) {
    SCOPED_TRACE(kmh);
    KeyboardCar k;
    k.cruise(kmh);
    k.keys(0.5f, 1, true);
    float most = 0;
    for (int i = 0; i < 40; ++i) {
      k.s.frames(1);
      most = std::max(most, std::abs(k.car->drift_angle_deg()));
    }
    k.keys(1, 0);
    for (int i = 0; i < 60; ++i) {
      k.s.frames(1);
      most = std::max(most, std::abs(k.car->drift_angle_deg()));
    }
    EXPECT_GT(most, 20.0f) << "the tail came round";
  }
}

TEST(Steering, ScriptedInputKeepsTheWheelItAsksFor) {
  // The AI and the scripted players steer by the car's state every frame: no easing for them.
  CarScene s;
  CarController& car = s.car();
  s.frames(30);
  car.body()->set_velocity(car.object().forward() * (90 / 3.6f));
  car.set_external_input({0, 1, 0, 0});
  s.frames(12);
  EXPECT_NEAR(car.steer_angle_deg(), car.full_lock_deg(), 2.0f);
}

}  // namespace
}  // namespace dravoline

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

// What the drift feed would make of a run of physics steps: the longest stretch in which the
// rear right wheel slides beyond |slip| 0.35 at over 20 km/h, in steps.
struct SlideLog : CarExtension {
  void on_drift_step(CarController& car, const WheelContact& rr) override {
    run = std::abs(rr.slip) > 0.35f && car.speed_kmh() > 20 ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  int run = 0, longest = 0;
};

TEST(Steering, ATapOrAHoldOfTheKeysTurnsTheCarAndNeverSpinsIt) {
  // Throttle held all along, the steering key held for `seconds` and let go; then four seconds
  // to settle. In every handling mode, drift (the engine's own) first.
  struct Row {
    float kmh;
    double seconds;
    float min_turn, max_turn;  // heading change, degrees
    float max_drift;           // the largest drift angle on the way, degrees
  };
  const Row rows[] = {
      // Taps: a turn off a street in town, a lane change on the motorway.
      {60, 0.2, 3, 15, 6},
      {60, 0.3, 6, 25, 8},
      {60, 0.5, 10, 35, 10},
      {90, 0.2, 1, 10, 6},
      {90, 0.3, 3, 15, 8},
      {90, 0.5, 6, 25, 10},
      {110, 0.2, 0.5f, 8, 6},
      {110, 0.3, 1.5f, 12, 8},
      {110, 0.5, 4, 20, 10},
      {115, 0.2, 0.5f, 20, 8},
      {130, 0.3, 1, 10, 8},
      {130, 0.5, 3, 15, 10},
      // Held: the car goes round, as fast as the grip lets it, with the tail in.
      {60, 1.0, 20, 60, 12},
      {60, 2.0, 40, 100, 12},
      {90, 1.0, 15, 45, 15},
      {90, 2.0, 25, 80, 15},
      {110, 1.0, 10, 40, 15},
      {110, 2.0, 20, 70, 15},
  };
  for (int mode : {VehicleSettings::drift, VehicleSettings::simulator, VehicleSettings::racing,
                   VehicleSettings::semi_arcade, VehicleSettings::fun})
    for (const Row& r : rows) {
      SCOPED_TRACE(testing::Message()
                   << "mode " << mode << ", " << r.kmh << " km/h, " << r.seconds << " s");
      KeyboardCar k(mode);
      SlideLog slides;
      k.car->add_extension(&slides);
      k.cruise(r.kmh);
      const float yaw0 = k.yaw();
      k.keys(1, 1);
      k.s.run(r.seconds);
      k.keys(1, 0);
      float worst_drift = 0;
      float heading_3s = 0;
      for (int i = 0; i < 4 * 60; ++i) {
        k.s.frames(1);
        worst_drift = std::max(worst_drift, std::abs(k.car->drift_angle_deg()));
        if (i == 3 * 60) heading_3s = k.yaw();
      }
      const float turned = delta_angle(yaw0, k.yaw());
      EXPECT_GT(turned, r.min_turn) << "the heading changed";
      EXPECT_LT(turned, r.max_turn);
      EXPECT_LT(worst_drift, r.max_drift) << "no slide";
      EXPECT_EQ(slides.longest, 0) << "nothing for the drift meter";
      EXPECT_LT(std::abs(delta_angle(heading_3s, k.yaw())), 0.5f) << "settled on its new heading";
      EXPECT_GT(k.car->speed_kmh(), r.kmh - 15);
      EXPECT_EQ(k.car->grounded_wheels(), 4);
    }
}

TEST(Steering, AHandbrakeTurnStillThrowsASlideInDriftMode) {
  // The handbrake pulled with the wheel turned, then let go: the tail comes round and the car
  // slides on long enough to score.
  struct Row {
    float kmh;
    float throttle;    // held throughout (a pad's trigger, or the key)
    double handbrake;  // seconds
  };
  const Row rows[] = {{40, 0.5f, 40 / 60.0}, {60, 0.5f, 40 / 60.0}, {80, 0.5f, 40 / 60.0},
                      {40, 1, 0.5},          {60, 1, 0.3},          {60, 1, 0.5},
                      {80, 1, 0.3},          {80, 1, 0.5}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message()
                 << r.kmh << " km/h, throttle " << r.throttle << ", " << r.handbrake << " s");
    KeyboardCar k;
    SlideLog slides;
    k.car->add_extension(&slides);
    k.cruise(r.kmh);
    k.keys(r.throttle, 1, true);
    float most = 0;
    const int held = static_cast<int>(std::lround(r.handbrake * 60));
    for (int i = 0; i < held; ++i) {
      k.s.frames(1);
      most = std::max(most, std::abs(k.car->drift_angle_deg()));
    }
    k.keys(1, 0);
    for (int i = 0; i < 100 - held; ++i) {
      k.s.frames(1);
      most = std::max(most, std::abs(k.car->drift_angle_deg()));
    }
    EXPECT_GT(most, 20.0f) << "the tail came round";
    // Over 100 drift points of amount at 6 a step: the slide scores.
    EXPECT_GT(slides.longest * 6, 100) << "a slide the drift meter counts";
  }
}

TEST(Steering, OnceAThrownSlideIsCaughtTheCarIsSteadyAgain) {
  KeyboardCar k;
  k.cruise(60);
  k.keys(1, 1, true);
  k.s.run(0.4);
  k.keys(0, 0);  // lift and let the wheel come back: the slide dies away
  k.s.run(3);
  ASSERT_LT(std::abs(k.car->drift_angle_deg()), 5.0f);
  k.keys(1, 0);
  k.s.run(3);
  SlideLog slides;
  k.car->add_extension(&slides);
  const float yaw0 = k.yaw();
  k.keys(1, 1);
  k.s.run(0.5);
  k.keys(1, 0);
  float worst_drift = 0;
  for (int i = 0; i < 3 * 60; ++i) {
    k.s.frames(1);
    worst_drift = std::max(worst_drift, std::abs(k.car->drift_angle_deg()));
  }
  EXPECT_LT(worst_drift, 12.0f);
  EXPECT_EQ(slides.longest, 0);
  EXPECT_LT(std::abs(delta_angle(yaw0, k.yaw())), 45.0f);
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

/*
 * Checks how a car drives, rolls, starts and stops by running the physics in a CarScene and
 * reading the controller afterwards. Most tests set an input, let time pass with run() in seconds
 * or frames() in sixtieths of a second, and then look at speed, wheels and position; an input
 * stays held until it is replaced. A StepRecorder attached as an extension counts physics steps,
 * which come every 0.02 s and so do not match frames. The last test needs only engines, because
 * the handling settings belong to an engine and not to a car.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/audio/AudioSystem.h"
#include "platform/physics/Rigidbody.h"
#include "support/CarScene.h"

namespace dravoline {
namespace {

using test::CarScene;
using test::StepRecorder;

TEST(CarControllerTest, AcceleratesStraightFromRestOnFlatGround) {
  CarScene s;
  CarController& car = s.car();
  // A second without input lets the car settle on its suspension, so the later numbers measure
  // driving and not the landing.
  s.run(1.0);
  EXPECT_LT(car.speed_kmh(), 0.1f) << "it stands still without input";
  EXPECT_NEAR(car.object().position().y, 0.0f, 0.03f) << "it rests on its wheels";
  EXPECT_EQ(car.grounded_wheels(), 4);

  car.set_external_input({1, 0, 0, 0});
  float last = car.speed_kmh();
  for (int i = 0; i < 6; ++i) {
    s.run(0.5);
    // Each half second must add more than 3 km/h to the one before, which a car that stalls or
    // reaches its top speed early would fail.
    EXPECT_GT(car.speed_kmh(), last + 3) << "still gaining speed after " << (i + 1) * 0.5 << " s";
    last = car.speed_kmh();
  }
  EXPECT_GT(last, 30.0f);
  EXPECT_NEAR(car.object().position().x, 0.0f, 0.2f) << "it keeps straight";
  EXPECT_GT(car.object().position().z, 10.0f);
}

TEST(CarControllerTest, SpeedIsTheBodySpeedInKilometresPerHour) {
  CarScene s;
  CarController& car = s.car();
  // A little steering gives the velocity a sideways part, so a speed taken along one axis only
  // would not match the full length.
  car.set_external_input({1, 0.2f, 0, 0});
  s.run(3.0);
  const Vec3 v = car.body()->velocity();
  EXPECT_FLOAT_EQ(car.speed_kmh(), glm::length(v) * 3.6f);
  // And that body speed is how fast the car really moves.
  const Vec3 p0 = car.object().position();
  s.frames(6);  // 0.1 s: five physics steps
  // This is the straight distance between two points on a curved path, at a speed that is still
  // changing, hence the tolerance of 5 percent.
  const float moved = glm::length(car.object().position() - p0) / 0.1f;
  EXPECT_NEAR(moved * 3.6f, car.speed_kmh(), 0.05f * car.speed_kmh());
}

TEST(CarControllerTest, EngineStopRollsTheCarToAStopWithoutBraking) {
  CarScene s;
  CarController& car = s.car();
  car.set_external_input({1, 0, 0, 0});
  while (car.speed_kmh() < 50) s.frames(1);

  car.engine_stop();
  EXPECT_FALSE(car.engine_running);
  EXPECT_EQ(car.throttle_input, 0.0f);
  float last = car.speed_kmh();
  // -1 stands for not stopped yet. It ends the loop once replaced, and if the car were still
  // rolling after 20 s it would fail the check that follows.
  double stopped_at = -1;
  for (int i = 0; i < 60 * 20 && stopped_at < 0; ++i) {
    s.frames(1);  // the throttle is still held down
    ASSERT_EQ(car.brake_force_applied(), 0.0f) << "no brake at " << i / 60.0 << " s";
    // The speed may never rise from one frame to the next, beyond a tiny allowance for rounding.
    // That is how drive from the held throttle would show.
    ASSERT_LE(car.speed_kmh(), last + 1e-3f) << "no drive at " << i / 60.0 << " s";
    last = car.speed_kmh();
    if (last < 0.5f) stopped_at = i / 60.0;
  }
  EXPECT_GT(stopped_at, 3.0) << "it rolls, it does not brake";
  EXPECT_LT(stopped_at, 15.0);
  s.run(1.0);
  EXPECT_LT(car.speed_kmh(), 0.1f) << "and stays put";
}

TEST(CarControllerTest, EngineStartPlaysItsSoundAndRunsAboutOneSecondLater) {
  CarScene s;
  CarController& car = s.car();
  // A new car's engine is already running, so it has to be stopped before a start can be watched.
  car.engine_stop();
  car.set_external_input({1, 0, 0, 0});
  s.run(0.5);
  ASSERT_LT(car.speed_kmh(), 0.1f);

  car.engine_start();
  auto sounds = s.engine.audio().take_recent();
  // This must be an ASSERT, because the next lines index the first element.
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].clip, "engine_start");
  EXPECT_EQ(sounds[0].source, "Car");
  EXPECT_TRUE(car.engine_starting());

  // 0.9 s and then 1.1 s after the call enclose the moment the engine catches, without depending
  // on the exact frame.
  s.run(0.9);
  EXPECT_FALSE(car.engine_running);
  EXPECT_EQ(car.throttle_input, 0.0f);
  EXPECT_LT(car.speed_kmh(), 0.1f) << "no drive while it starts";
  s.run(0.2);
  EXPECT_TRUE(car.engine_running);
  EXPECT_EQ(car.throttle_input, 1.0f);
  s.run(1.0);
  EXPECT_GT(car.speed_kmh(), 5.0f);
}

TEST(CarControllerTest, EngineStopCancelsAStartThatIsUnderWay) {
  CarScene s;
  CarController& car = s.car();
  car.engine_stop();
  car.engine_start();
  s.run(0.5);
  car.engine_stop();
  // Long enough for a start that was still pending to finish and turn the engine on.
  s.run(2.0);
  EXPECT_FALSE(car.engine_running);
  EXPECT_FALSE(car.engine_starting());
}

TEST(CarControllerTest, ADisabledControllerNeitherDrivesNorSteps) {
  CarScene s;
  CarController& car = s.car();
  StepRecorder rec;
  car.add_extension(&rec);
  s.run(0.5);
  car.set_enabled(false);
  const std::size_t steps = rec.steps.size();
  // The input is given while the controller is off and is never repeated; the car driving off
  // after it is enabled again shows that it was kept.
  car.set_external_input({1, 0, 0, 0});
  s.run(2.0);
  EXPECT_EQ(rec.steps.size(), steps);
  EXPECT_LT(car.speed_kmh(), 0.5f);

  car.set_enabled(true);
  s.run(2.0);
  // Two seconds at 50 steps a second make exactly 100 more, so no steps are made up for the time
  // spent disabled.
  EXPECT_EQ(rec.steps.size(), steps + 100);
  EXPECT_GT(car.speed_kmh(), 10.0f);
}

TEST(CarControllerTest, ExtensionsStartOnceAndHearEveryPhysicsStep) {
  CarScene s;
  CarController& car = s.car();
  StepRecorder early, late;
  car.add_extension(&early);
  EXPECT_EQ(early.starts, 0) << "not before the controller starts";
  s.run(1.0);
  EXPECT_EQ(early.starts, 1);
  EXPECT_EQ(early.steps.size(), 50u);
  car.add_extension(&late);
  EXPECT_EQ(late.starts, 1) << "added after the start, it starts at once";
  // Once removed, the first recorder must stay at its 50 steps while the second collects its own
  // 50 in the same second.
  car.remove_extension(&early);
  s.run(1.0);
  EXPECT_EQ(early.steps.size(), 50u);
  EXPECT_EQ(late.steps.size(), 50u);
}

TEST(CarControllerTest, OnlyThePlayersCarListensToTheKeyboardAndHeldInputWins) {
  CarScene s;
  CarController& player = s.car({0, 0, 0});
  player.is_player = true;
  CarController& other = s.car({10, 0, 0});
  // The axis belongs to the engine and both cars could read it; is_player decides which one does.
  s.engine.input().set_axis("Vertical", 1);
  s.run(2.0);
  EXPECT_GT(player.speed_kmh(), 10.0f);
  EXPECT_LT(other.speed_kmh(), 0.1f);

  // The held input wins over the key: it brakes the car, then backs it up.
  player.set_external_input({-1, 0, 0, 0});
  // After half a second the car still rolls forward, so -1 acts as the brake. Later the velocity
  // along the nose turns negative, which means it is reversing.
  s.run(0.5);
  EXPECT_GT(player.brake_force_applied(), 0.0f);
  s.run(2.5);
  EXPECT_LT(glm::dot(player.body()->velocity(), player.object().forward()), -2.0f);
}

TEST(CarControllerTest, WheelsFollowTheSuspensionSteeringAndRolling) {
  CarScene s;
  CarController& car = s.car();
  s.run(1.0);
  GameObject& fl = *car.wheels[0];
  GameObject& rl = *car.wheels[2];
  // The configured height is where the wheel hangs with the spring unloaded. Compression raises it
  // from there by the same amount, so the difference of the two heights must equal the
  // compression.
  const float droop = car.wheel_positions[0].y;
  EXPECT_NEAR(fl.local_position().y - droop, car.wheel(WheelPosition::front_left).compression,
              1e-5f);
  EXPECT_GT(car.wheel(WheelPosition::front_left).compression, 0.05f);

  car.set_external_input({0.3f, 1, 0, 0});
  s.run(0.5);
  EXPECT_GT(car.steer_angle_deg(), 20.0f);
  const Vec3 fl_heading = fl.local_rotation() * Vec3(1, 0, 0);  // the axle turns with the steering
  // Steering by an angle a turns the axle from (1, 0, 0) to (cos a, 0, -sin a), hence the minus
  // sign. Rolling is a turn about the axle itself and leaves this direction alone.
  EXPECT_NEAR(std::atan2(-fl_heading.z, fl_heading.x) * kRad2Deg, car.steer_angle_deg(), 0.5f);
  const Vec3 rl_axle = rl.local_rotation() * Vec3(1, 0, 0);
  // A rear axle steered by 20 degrees would have an x of only 0.94.
  EXPECT_NEAR(rl_axle.x, 1.0f, 1e-4f) << "rear wheels do not steer";
  // The x part of the quaternion is the turn about the axle, so a value away from 0 means the
  // wheel has rolled.
  EXPECT_GT(std::abs(rl.local_rotation().x), 1e-3f) << "they roll";
}

struct DropCase {
  const char* name;
  Vec3 euler_deg;
  float height;
};

class CarDropTest : public ::testing::TestWithParam<DropCase> {};

TEST_P(CarDropTest, ADroppedCarLandsOnItsWheelsAndSettles) {
  CarScene s;
  CarController& car = s.car();
  s.run(0.5);
  // The car is lifted only after it has settled, so every case starts from the same state and
  // differs only in pose and height.
  car.body()->teleport({0, GetParam().height, 0}, quat_from_euler(GetParam().euler_deg));
  s.run(4.0);
  EXPECT_EQ(car.grounded_wheels(), 4);
  EXPECT_NEAR(car.object().position().y, 0.0f, 0.03f);
  EXPECT_GT(car.object().up().y, 0.999f);
  EXPECT_LT(car.speed_kmh(), 0.2f);
}

INSTANTIATE_TEST_SUITE_P(Drops, CarDropTest,
                         ::testing::Values(DropCase{"Flat", {0, 100, 0}, 3},
                                           DropCase{"Rolled", {0, 100, 12}, 3},
                                           DropCase{"Pitched", {10, 0, 0}, 3},
                                           DropCase{"High", {0, 0, 0}, 8}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ModeCase {
  int set;
  int expect;
};

TEST(VehicleSettingsTest, OneClampedModeForAllCarsAndCustomValuesForMode5) {
  Engine engine;
  VehicleSettings& settings = VehicleSettings::of(engine);
  EXPECT_EQ(&VehicleSettings::of(engine), &settings) << "one per engine";
  // The modes run from 0 to 5, and values outside go to the nearer end: -3 becomes 0 and 9 becomes
  // 5.
  for (ModeCase c :
       {ModeCase{0, 0}, ModeCase{4, 4}, ModeCase{5, 5}, ModeCase{-3, 0}, ModeCase{9, 5}}) {
    settings.set_handling_mode(c.set);
    EXPECT_EQ(settings.handling_mode(), c.expect) << "set " << c.set;
  }
  // This is a copy, so the edit below changes no preset and counts only once it is handed back as
  // the custom values.
  HandlingParams mine = settings.params(VehicleSettings::fun);
  mine.rear_grip = 0.42f;
  settings.set_custom_handling(mine);
  settings.set_handling_mode(VehicleSettings::custom);
  EXPECT_EQ(settings.current().rear_grip, 0.42f);
  settings.set_handling_mode(VehicleSettings::drift);
  EXPECT_LT(settings.current().rear_grip, settings.current().front_grip)
      << "the drift preset's rear lets go first";

  // Another game starts afresh: drift mode, the drift values as its custom ones.
  settings.set_handling_mode(VehicleSettings::custom);
  // The first engine is left in custom mode with changed values, so settings shared between
  // engines would show up here.
  Engine other;
  EXPECT_EQ(VehicleSettings::of(other).handling_mode(), VehicleSettings::drift);
  EXPECT_EQ(VehicleSettings::of(other).custom_handling().rear_grip,
            VehicleSettings::of(other).params(VehicleSettings::drift).rear_grip);
}

}  // namespace
}  // namespace dravoline

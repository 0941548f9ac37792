/*
 * Tests the helpers around a car: a driver that follows waypoints, a chase camera, an object that
 * points at a tagged target, and a customization panel. Each test builds a CarScene, attaches the
 * component to an object in it, lets frames pass and then compares positions, directions or
 * callbacks. The lane and reset tests reuse the driver fixture with its square route and add a
 * parameter. In both fixtures the scene is the first member, because the references after it are
 * bound to objects that the scene creates.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/MeshRenderer.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/AiDriver.h"
#include "platform/vehicle/CustomizationPanel.h"
#include "platform/vehicle/FollowCamera.h"
#include "platform/vehicle/LookAtFollower.h"
#include "support/CarScene.h"

namespace dravoline {
namespace {

using test::CarScene;
using ::testing::ElementsAre;

// Height is left out, so the suspension, or a camera above the car, does not add to the distance.
float flat_distance(const Vec3& a, const Vec3& b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

class AiDriverTest : public ::testing::Test {
 protected:
  // Members are initialized in the order they are declared: the scene, then the car made in it,
  // then the driver added to that car. Declaring them in another order would use the scene before
  // it exists.
  AiDriverTest() : car(s.car()), ai(car.object().add_component<AiDriver>()) {
    // A square route with a corner behind the car's start, driven clockwise.
    const Vec3 corners[] = {{0, 0, 50}, {50, 0, 50}, {50, 0, 0}, {0, 0, -10}};
    for (int i = 0; i < 4; ++i) {
      GameObject& w = s.engine.create("Waypoint" + std::to_string(i));
      w.set_position(corners[i]);
      ai.waypoints.push_back(&w);
    }
    ai.target_speed_kmh = 50;
  }
  CarScene s;
  CarController& car;
  AiDriver& ai;
};

TEST_F(AiDriverTest, DrivesItsRouteWaypointByWaypoint) {
  // Without looping the route has an end, which is what makes finished() come true.
  ai.loop = false;
  std::vector<float> closest(4, 1e9f);
  // The limit of 3600 frames is one minute of game time, so a driver that is lost fails the test
  // instead of hanging it.
  for (int i = 0; i < 60 * 60 && !ai.finished(); ++i) {
    s.frames(1);
    for (std::size_t w = 0; w < 4; ++w)
      closest[w] =
          std::min(closest[w], flat_distance(car.object().position(), ai.waypoints[w]->position()));
    // While the route is not looped, the index of the current waypoint equals the number already
    // reached. After the fourth there is no next one to compare.
    if (ai.waypoints_reached() < 4) {
      ASSERT_EQ(ai.current_waypoint(), static_cast<std::size_t>(ai.waypoints_reached()));
    }
  }
  ASSERT_TRUE(ai.finished());
  EXPECT_EQ(ai.waypoints_reached(), 4);
  // Every waypoint must really have been passed within the radius, so skipping one while still
  // counting it would fail here.
  for (float d : closest) EXPECT_LT(d, ai.reach_radius);
  EXPECT_EQ(ai.recoveries(), 0) << "nothing was in its way";
  s.run(5.0);
  EXPECT_LT(car.speed_kmh(), 1.0f) << "at the end of the route it stops";
}

// A car put down nose to a wall, with its route going off to the side behind it: it cannot turn
// out forwards, so it backs off, turns out and drives on to the end of its route.
class AiStuckTest : public ::testing::TestWithParam<int> {};

TEST_P(AiStuckTest, BacksOutFromAWallAndDrivesOnToItsWaypoint) {
  CarScene s(GetParam());
  CarController& car = s.car();
  // The wall is 1 m thick around z = 3, so its near face is at 2.5.
  s.box("Wall", {0, 1, 3.0f}, {30, 2, 1});  // 0.35 m in front of the nose
  auto& ai = car.object().add_component<AiDriver>();
  GameObject& w = s.engine.create("Waypoint");
  w.set_position({-25, 0, -4});
  ai.waypoints = {&w};
  ai.loop = false;
  ai.target_speed_kmh = 40;
  for (int i = 0; i < 25 * 60 && !ai.finished(); ++i) s.frames(1);
  EXPECT_TRUE(ai.finished()) << "still " << flat_distance(car.object().position(), w.position())
                             << " m away";
  // Reaching the waypoint is not enough; at least one recovery must be counted, which shows that
  // the car did get stuck and back off.
  EXPECT_GE(ai.recoveries(), 1);
  EXPECT_LT(flat_distance(car.object().position(), w.position()), 3.0f);
}

INSTANTIATE_TEST_SUITE_P(Modes, AiStuckTest,
                         ::testing::Values(VehicleSettings::drift, VehicleSettings::simulator,
                                           VehicleSettings::fun),
                         [](const auto& info) { return "mode" + std::to_string(info.param); });

// On a straight leg the car keeps to its lane beside the waypoints' line.
class AiLaneTest : public AiDriverTest, public ::testing::WithParamInterface<float> {};

TEST_P(AiLaneTest, KeepsItsLaneBesideTheLine) {
  // The fixture's route is cut down to its first point, and a second one 100 m further on makes
  // the straight leg.
  ai.waypoints = {ai.waypoints[0]};  // (0, 0, 50): straight ahead, the car's line
  GameObject& far = s.engine.create("Far");
  far.set_position({0, 0, 150});
  ai.waypoints.push_back(&far);
  ai.loop = false;
  ai.lane_offset_m = GetParam();
  float lo = 1e9f, hi = -1e9f;
  for (int i = 0; i < 30 * 60 && !ai.finished(); ++i) {
    s.frames(1);
    const Vec3 p = car.object().position();
    // Only the middle of the leg from z = 50 to z = 150 counts, which leaves 20 m at either end
    // for moving into and out of the lane.
    if (p.z > 70 && p.z < 130) lo = std::min(lo, p.x), hi = std::max(hi, p.x);
  }
  EXPECT_TRUE(ai.finished());
  // Both extremes must be within 0.5 m of the offset, so for -4 the car stays between -4.5 and
  // -3.5. If no sample had been taken, lo would still be 1e9 and fail.
  EXPECT_NEAR(lo, GetParam(), 0.5f);
  EXPECT_NEAR(hi, GetParam(), 0.5f);
  EXPECT_EQ(ai.recoveries(), 0);
}

INSTANTIATE_TEST_SUITE_P(Offsets, AiLaneTest, ::testing::Values(-4.0f, 4.0f),
                         [](const auto& info) { return info.param < 0 ? "left" : "right"; });

TEST_F(AiDriverTest, DrivesOnlyWhileItsCarControllerIsEnabled) {
  car.set_enabled(false);
  s.run(2.0);
  // The driver stays enabled throughout, so a car that has not moved shows that it respects the
  // disabled controller.
  EXPECT_LT(flat_distance(car.object().position(), {0, 0, 0}), 0.1f);
  car.set_enabled(true);
  s.run(2.0);
  EXPECT_GT(car.speed_kmh(), 15.0f);
}

// The driver keeps the controller it found; one that is destroyed and replaced while the
// driver is off must not be the one it drives when it comes back.
TEST_F(AiDriverTest, DrivesTheControllerThatReplacedItsDestroyedOne) {
  s.run(1.0);
  ai.set_enabled(false);
  GameObject& body = car.object();
  body.destroy_component(car);
  s.frames(1);  // freed at the end of the frame
  // From here on the fixture's car refers to a controller that is gone, so the test uses only the
  // replacement.
  CarController& replacement = body.add_component<CarController>();
  ai.set_enabled(true);
  s.run(3.0);
  EXPECT_TRUE(replacement.has_external_input());
  EXPECT_GT(replacement.speed_kmh(), 10.0f);
}

// The two ways of stopping a driver are plain function pointers, which works because the lambdas
// passed in capture nothing.
struct ResetCase {
  const char* name;
  void (*stop)(AiDriver&);
  void (*resume)(AiDriver&);
};

class AiResetTest : public AiDriverTest, public ::testing::WithParamInterface<ResetCase> {};

TEST_P(AiResetTest, StoppingTheDriverCallsTheResetHook) {
  int calls = 0;
  // What the game does: back to the first waypoint of the route.
  ai.on_reset = [&](AiDriver& d) {
    ++calls;
    d.object().set_position(d.first_waypoint()->position());
    d.object().set_rotation(d.first_waypoint()->rotation());
  };
  // Six seconds get the car past at least one waypoint; otherwise the index would be 0 anyway and
  // its return to 0 would prove nothing.
  s.run(6.0);
  ASSERT_GT(ai.waypoints_reached(), 0);

  GetParam().stop(ai);
  // No frame runs between the stop and these checks, so the hook, the return to the first waypoint
  // and the release of the input all happen within the call itself.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(ai.current_waypoint(), 0u);
  EXPECT_FALSE(car.has_external_input());
  GetParam().resume(ai);
  // The car must still be at the first waypoint after it resumes, so resuming may not put it back
  // where it was stopped.
  s.frames(2);
  EXPECT_LT(flat_distance(car.object().position(), ai.first_waypoint()->position()), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, AiResetTest,
    ::testing::Values(ResetCase{"DriverDisabled", [](AiDriver& d) { d.set_enabled(false); },
                                [](AiDriver& d) { d.set_enabled(true); }},
                      ResetCase{"CarDeactivated", [](AiDriver& d) { d.object().set_active(false); },
                                [](AiDriver& d) { d.object().set_active(true); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AiDriverTest, WithoutAHookOfItsOwnTheDefaultResetIsCalled) {
  std::vector<std::string> called;
  // The default hook is shared by all drivers and captures a local vector by reference. It is
  // cleared again below so that it cannot outlive that vector or reach into another test.
  AiDriver::set_default_reset([&](AiDriver& d) { called.push_back(d.object().name()); });
  ai.set_enabled(false);
  AiDriver::set_default_reset(nullptr);
  EXPECT_THAT(called, ElementsAre("Car"));
}

class FollowCameraTest : public ::testing::Test {
 protected:
  FollowCameraTest() : car(s.car()), cam(s.engine.create("Main Camera")) {
    // The camera starts well away from its place behind the car, so it has to move there by
    // itself.
    cam.set_position({0, 10, -30});
    follow = &cam.add_component<FollowCamera>();
    follow->target = &car.object();
  }
  // How straight the camera looks at the car: 1 when exactly.
  float aim() const {
    // The dot product of two unit vectors is the cosine of the angle between them; 0.999 is about
    // 2.6 degrees off.
    return glm::dot(
        cam.forward(),
        glm::normalize(car.object().position() + Vec3(0, follow->look_height, 0) - cam.position()));
  }
  CarScene s;
  CarController& car;
  GameObject& cam;
  FollowCamera* follow;
};

TEST_F(FollowCameraTest, ChasesBehindAndAboveTheCar) {
  car.set_external_input({1, 0, 0, 0});
  s.run(4.0);
  car.set_external_input({0, 0, 1, 0});
  s.run(4.0);  // the car stops; the camera settles behind it
  const Vec3 c = car.object().position();
  EXPECT_NEAR(cam.position().y, c.y + follow->height, 0.1f);
  EXPECT_NEAR(flat_distance(cam.position(), c), follow->distance, 0.2f);
  // The flat distance is already known to be close to follow->distance. Asking for nearly all of
  // it along z leaves little room to stand off to one side.
  EXPECT_LT(cam.position().z, c.z - follow->distance + 0.2f) << "straight behind";
  EXPECT_GT(aim(), 0.999f);
}

TEST_F(FollowCameraTest, DisabledItStaysWhereItIs) {
  s.run(2.0);
  follow->set_enabled(false);
  const Vec3 pos = cam.position();
  const Quat rot = cam.rotation();
  // The car drives away on a curve, so a camera still following would change both position and
  // rotation. Exact equality is right here because nothing may touch it.
  car.set_external_input({1, 0.3f, 0, 0});
  s.run(3.0);
  EXPECT_EQ(cam.position(), pos);
  EXPECT_EQ(cam.rotation(), rot);
  follow->set_enabled(true);
  s.run(0.1);
  EXPECT_NE(cam.position(), pos) << "enabled again, it follows";
}

TEST_F(FollowCameraTest, APlayersCarIsFoundWithoutATargetAndWallsPullTheCameraIn) {
  // With no target set, the camera has to find the car by its is_player flag.
  follow->target = nullptr;
  car.is_player = true;
  GameObject& wall = s.engine.create("Wall");
  // The wall is 0.5 m thick around z = -4, so its face towards the car is at -3.75 and the camera
  // has to end up on that side.
  wall.set_position({0, 2, -4});
  wall.add_component<BoxCollider>().size = {20, 6, 0.5f};
  // snap() puts the camera in place at once, so no frames are run before the checks.
  follow->snap();
  EXPECT_GT(cam.position().z, -3.75f) << "in front of the wall";
  EXPECT_LT(flat_distance(cam.position(), car.object().position()), follow->distance);
  EXPECT_GT(aim(), 0.999f);
}

TEST_F(FollowCameraTest, DrawsBackAndUpAtSpeedAndLooksBackWhileTheKeyIsHeld) {
  s.run(2.0);
  // The resting distance and height are measured first, so the checks at speed compare against
  // them and not against fixed numbers.
  const float at_rest = flat_distance(cam.position(), car.object().position());
  const float rest_height = cam.position().y - car.object().position().y;
  // Held at 150 km/h along the nose for a few seconds.
  for (int i = 0; i < 240; ++i) {
    // The velocity is set anew each frame because the car would otherwise slow down; 240 frames
    // hold about 41.7 m/s for 4 s.
    car.body()->set_velocity(car.object().forward() * (150 / 3.6f));
    s.frames(1);
  }
  EXPECT_GT(follow->widening(), 0.95f);
  EXPECT_NEAR(flat_distance(cam.position(), car.object().position()),
              at_rest + follow->speed_distance, 0.6f);
  EXPECT_GT(cam.position().y - car.object().position().y,
            rest_height + follow->speed_height * 0.8f);

  car.body()->set_velocity({0, 0, 0});
  s.engine.input().press_key("c");
  // A single frame is enough for the view to turn round, so a camera that swung there gradually
  // would fail the checks below.
  s.frames(1);
  EXPECT_TRUE(follow->looking_back());
  EXPECT_GT(cam.position().z, car.object().position().z + 3) << "in front of the car at once";
  EXPECT_GT(aim(), 0.999f);
  s.engine.input().release_key("c");
  s.engine.input().set_axis("Look Y", 1);  // the gamepad's right stick pulled back
  s.frames(1);
  EXPECT_TRUE(follow->looking_back());
  s.engine.input().set_axis("Look Y", 0);
  s.frames(1);
  EXPECT_FALSE(follow->looking_back());
  EXPECT_LT(cam.position().z, car.object().position().z - 3) << "behind again at once";
}

TEST(LookAtFollowerTest, AimsEachFrameAtTheActiveTaggedObject) {
  CarScene s;
  GameObject& arrow = s.engine.create("Arrow");
  arrow.set_position({0, 2, 0});
  auto& look = arrow.add_component<LookAtFollower>();
  GameObject& a = s.engine.create("CheckPoint1");
  a.set_position({10, 2, 0});
  a.set_tag("LookAtTarget");
  GameObject& b = s.engine.create("CheckPoint2");
  b.set_position({0, 2, -10});
  s.frames(1);
  EXPECT_NEAR(glm::dot(arrow.forward(), Vec3(1, 0, 0)), 1.0f, 1e-4f);

  a.set_active(false);  // the next checkpoint takes the tag
  b.set_tag("LookAtTarget");
  // The search and the aiming happen in this call; the new target and direction are checked before
  // another frame runs.
  look.find_target();
  EXPECT_EQ(look.target(), &b);
  EXPECT_NEAR(glm::dot(arrow.forward(), Vec3(0, 0, -1)), 1.0f, 1e-4f);
  // The target is now straight above the arrow, where the look direction is parallel to the up
  // axis and gives no heading. The aim must still come out right.
  b.set_position({0, 12, 0});
  s.frames(1);
  EXPECT_NEAR(arrow.forward().y, 1.0f, 1e-3f);
  b.set_active(false);
  // With no active target left, the arrow keeps its last rotation instead of turning to some
  // default.
  const Quat held = arrow.rotation();
  s.frames(1);
  EXPECT_EQ(look.target(), nullptr);
  EXPECT_EQ(arrow.rotation(), held);
}

TEST(CustomizationPanelTest, OpensAndClosesAroundTheCarAndTellsTheGame) {
  CarScene s;
  CarController& car = s.car();
  car.is_player = true;
  GameObject& ui = s.engine.create("CustomizePanel");
  ui.set_active(false);
  auto& panel = s.engine.create("Customization").add_component<CustomizationPanel>();
  panel.panel = &ui;
  std::vector<std::string> log;
  panel.on_state_changed = [&](bool open) {
    // The callback records whether the car is being customized at that very moment, so the log
    // also shows that the car's state changes before the game is told, on opening and on closing.
    log.push_back(std::string(open ? "open" : "closed") +
                  (car.customizing() ? " customizing" : ""));
  };
  s.run(1.0);
  const float rest_y = car.object().position().y;

  // This throttle is held through the whole visit to the panel, so the car standing still is the
  // panel's doing.
  car.set_external_input({1, 0, 0, 0});
  panel.open();
  EXPECT_TRUE(ui.active_self());
  EXPECT_EQ(panel.body_color, car.body_renderer->color) << "controls filled from the car";
  s.run(1.0);
  EXPECT_LT(car.speed_kmh(), 0.5f) << "the car holds still while customized";

  panel.next_color();
  EXPECT_EQ(car.body_renderer->color, panel.colors[1]) << "the blue it had, then the next";
  // Four raises bring the extra height to 0.1 m, and the resting body must then rise by the same
  // amount.
  for (int i = 0; i < 4; ++i) panel.raise_suspension();
  EXPECT_FLOAT_EQ(car.suspension_height, 0.1f);
  s.run(2.0);
  EXPECT_NEAR(car.object().position().y, rest_y + 0.1f, 0.02f) << "it sits higher";

  panel.custom_handling.rear_grip = 0.5f;
  // The edited value sits in the panel until this call, which stores it as the custom handling and
  // switches the mode to custom.
  panel.use_custom_handling();
  EXPECT_EQ(VehicleSettings::of(s.engine).handling_mode(), VehicleSettings::custom);
  EXPECT_EQ(VehicleSettings::of(s.engine).current().rear_grip, 0.5f);

  panel.close();
  EXPECT_FALSE(ui.active_self());
  // No new input is given; the throttle held since before the panel opened takes effect again.
  s.run(1.0);
  EXPECT_GT(car.speed_kmh(), 5.0f) << "driving again";
  EXPECT_THAT(log, ElementsAre("open customizing", "closed"));
}

}  // namespace
}  // namespace dravoline

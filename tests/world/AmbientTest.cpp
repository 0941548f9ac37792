/*
 * Drives three scene components through a real Engine: a fire lit by trigger events, a free camera
 * steered by input axes, and rotors turned once a frame. Each test builds its own engine, sets the
 * scene or input, advances in 1/60 s frames and then reads transforms and flags. Only the first
 * fire test adds a physics world; the second hands the trigger events over directly.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "world/ActiveFire.h"
#include "world/FlyCam.h"
#include "world/Heli_rotate.h"

namespace dravoline {
namespace {

void frames(Engine& e, int n) {
  for (int i = 0; i < n; ++i) e.frame(1.0 / 60.0);
}

TEST(ActiveFire, BurnsOnlyWhileThePlayersCarIsInsideOnRealPhysics) {
  Engine e;
  e.add_system<PhysicsWorld>(e);
  GameObject& fire = e.create("fire");
  auto& zone = fire.add_component<BoxCollider>();
  zone.is_trigger = true;
  zone.size = {10, 4, 10};
  GameObject& flames = e.create("flames", &fire);
  // Off from the outset, so the first check proves that neither the settling frames nor the box
  // with another tag lights them.
  flames.set_active(false);
  fire.add_component<ActiveFire>();

  GameObject& car = e.create("car");
  car.set_position({30, 1, 0});
  auto& body = car.add_component<Rigidbody>();
  // There is no floor here, so gravity would drop the car out of the zone's height on its way
  // across.
  body.use_gravity = false;
  GameObject& sensor = e.create("sensor", &car);
  sensor.set_tag("Player_collider");
  sensor.add_component<BoxCollider>().size = {2, 1, 4};
  // A stranger with another tag changes nothing.
  GameObject& other = e.create("other");
  other.set_position({0, 1, 3});
  other.add_component<BoxCollider>();
  frames(e, 5);
  EXPECT_FALSE(flames.active_self());

  // At 20 m/s, 75 frames bring the car from x = 30 to about 5, where its 2 m wide sensor already
  // reaches past the zone's edge at 5. Another 45 frames take it to about -10, clear of the far
  // edge at -5.
  body.set_velocity({-20, 0, 0});
  frames(e, 75);  // 25 m on: the car is in the middle
  EXPECT_TRUE(flames.active_self()) << car.position().x;
  frames(e, 45);
  EXPECT_FALSE(flames.active_self()) << car.position().x;
}

TEST(ActiveFire, TheFirstOfTwoPlayerCollidersToLeaveEndsTheFire) {
  Engine e;
  GameObject& fire = e.create("fire");
  GameObject& flames = e.create("flames", &fire);
  flames.set_active(false);
  fire.add_component<ActiveFire>();
  GameObject& a = e.create("a");
  a.set_tag("Player_collider");
  auto& ca = a.add_component<BoxCollider>();
  GameObject& b = e.create("b");
  b.set_tag("Player_collider");
  auto& cb = b.add_component<BoxCollider>();
  e.deliver_trigger_enter(fire, ca);
  e.deliver_trigger_enter(fire, cb);
  EXPECT_TRUE(flames.active_self());
  // cb is still inside at this point: colliders are not counted, so one exit is enough.
  e.deliver_trigger_exit(fire, ca);
  EXPECT_FALSE(flames.active_self());
}

TEST(FlyCam, PitchStopsAtStraightUpAndDown) {
  Engine e;
  GameObject& cam = e.create("cam");
  auto& fly = cam.add_component<FlyCam>();
  e.input().set_axis("Mouse Y", 50);
  frames(e, 3);
  EXPECT_FLOAT_EQ(fly.rotationY, 90);
  EXPECT_NEAR(glm::dot(cam.forward(), Vec3(0, 1, 0)), 1.0f, 1e-4f);  // mouse up looks up
  e.input().set_axis("Mouse Y", -50);
  // Going from 90 to -90 in five frames needs at least 36 degrees a frame, so the input is large
  // enough to overshoot and the exact value shows the stop.
  frames(e, 5);
  EXPECT_FLOAT_EQ(fly.rotationY, -90);
}

TEST(FlyCam, SpeedsUpToItsTopSpeedAndATapOnlyNudgesIt) {
  Engine e;
  GameObject& cam = e.create("cam");
  auto& fly = cam.add_component<FlyCam>();
  // A 0.1 s tap: it moves a few centimetres and comes to rest.
  Vec3 before = cam.position();
  e.input().set_axis("Vertical", 1);
  frames(e, 6);
  e.input().set_axis("Vertical", 0);
  frames(e, 60);
  EXPECT_LT(glm::length(cam.position() - before), 0.5f);
  EXPECT_NEAR(glm::length(fly.velocity()), 0, 1e-4f);
  // Held, it reaches its top speed in half a second and keeps it, along the view.
  e.input().set_axis("Vertical", 1);
  frames(e, 30);
  EXPECT_NEAR(glm::length(fly.velocity()), fly.moveSpeed, 1e-3f);
  before = cam.position();
  frames(e, 60);
  EXPECT_NEAR(glm::length(cam.position() - before), fly.moveSpeed, 0.05f);  // one second
  EXPECT_GT(glm::dot(cam.position() - before, cam.forward()), 0);
  // Forward and sideways at once are no faster than either.
  e.input().set_axis("Horizontal", 1);
  // Adding the two axes without limiting the sum would give about 1.41 times moveSpeed.
  frames(e, 60);
  EXPECT_NEAR(glm::length(fly.velocity()), fly.moveSpeed, 1e-3f);
}

TEST(HeliRotate, SpinsByAFixedStepEachFrameEvenWhenPausedAndNotWhenInactive) {
  Engine e;
  GameObject& heli = e.create("heli");
  GameObject& main = e.create("main", &heli);
  GameObject& back = e.create("back", &heli);
  auto& rot = heli.add_component<Heli_rotate>();
  rot.main_rotor = &main;
  rot.back_rotor = &back;
  // With scaled time stopped, a turn based on scaled delta time would be zero, so the 40 and 25
  // degrees after one frame are steps per frame. Had the inactive rotor kept turning, three more
  // frames would put it at 160.
  e.time().set_time_scale(0);
  frames(e, 1);
  EXPECT_NEAR(main.local_euler_angles().y, 40, 1e-3f);
  EXPECT_NEAR(back.local_euler_angles().x, 25, 1e-3f);
  heli.set_active(false);
  frames(e, 3);
  EXPECT_NEAR(main.local_euler_angles().y, 40, 1e-3f);
}

}  // namespace
}  // namespace dravoline

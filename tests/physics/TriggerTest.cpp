/*
 * Checks that trigger contacts are reported once on entering and once on leaving, whatever made
 * the contact start or end. A ContactLog on the listening object writes each event as a line of
 * text, and the tests compare the whole log, so an extra event fails as surely as a missing one.
 * Contacts begin and end by movement, by switching objects or colliders off and on, by
 * destruction, by late creation and by edits to a collider in place.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/physics/SphereCollider.h"
#include "support/PhysicsScene.h"

namespace dravoline {
namespace {

using test::ContactLog;
using test::PhysicsScene;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The dynamic mover is carried by its velocity, while the other two are placed anew by the test in
// each frame. moved_static has no body at all.
enum class Mover { dynamic, kinematic, moved_static };

// In each case at least one side is a trigger, which a contact report needs. zone_is_trigger also
// decides which side listens.
struct PassCase {
  const char* name;
  Mover mover;
  bool mover_is_trigger;
  bool zone_is_trigger;
};

// A car-like mover: a root with the body, and a child collider tagged as the game tags the car's.
GameObject& make_mover(PhysicsScene& s, Mover kind, bool trigger, const Vec3& pos) {
  GameObject& car = s.engine.create("Car");
  car.set_position(pos);
  if (kind != Mover::moved_static) {
    auto& rb = car.add_component<Rigidbody>();
    rb.use_gravity = false;
    rb.is_kinematic = kind == Mover::kinematic;
  }
  // The box gets no mass and has the car as parent, so it adds its shape to the car's body if
  // there is one. Callers reach it as child(0) of the returned root.
  GameObject& col = s.box("Player_collider", pos, {1, 1, 1}, 0, trigger, &car);
  col.set_tag("Player_collider");
  return car;
}

class TriggerPassTest : public ::testing::TestWithParam<PassCase> {};

TEST_P(TriggerPassTest, EntersOnceAndExitsOnceWhilePassingThrough) {
  const PassCase& c = GetParam();
  std::vector<std::string> log;  // outlives the scene, which reports its last exits
  PhysicsScene s;
  GameObject& zone = s.box("Zone", {0, 0, 0}, {4, 4, 4}, 0, c.zone_is_trigger);
  GameObject& car = make_mover(s, c.mover, c.mover_is_trigger, {-10, 0, 0});
  // The zone listens when it is a trigger, also when both sides are; otherwise the car's own
  // trigger collider does.
  GameObject* listener = c.zone_is_trigger ? &zone : car.child(0);
  listener->add_component<ContactLog>(log);
  if (c.mover == Mover::dynamic) car.get_component<Rigidbody>()->set_velocity({5, 0, 0});

  // 240 frames at 5/60 per frame cover 20 units, from -10 to about 10. Contact lasts roughly from
  // -2.5 to 2.5, half the zone plus half the box, so the mover goes right through.
  for (int i = 0; i < 240; ++i) {
    if (c.mover != Mover::dynamic) car.set_position(car.position() + Vec3(5.0f / 60, 0, 0));
    s.frames(1);
  }

  // Getting past the far side is checked first: a mover that stopped inside would explain a
  // missing exit.
  ASSERT_GT(car.position().x, 5.0f);
  if (c.zone_is_trigger)
    EXPECT_THAT(log, ElementsAre("enter Car/Player_collider [Player_collider]",
                                 "exit Car/Player_collider [Player_collider]"));
  else
    EXPECT_THAT(log, ElementsAre("enter Zone [Untagged]", "exit Zone [Untagged]"));
}

INSTANTIATE_TEST_SUITE_P(
    Movers, TriggerPassTest,
    ::testing::Values(PassCase{"DynamicBodyThroughStaticZone", Mover::dynamic, false, true},
                      PassCase{"KinematicBodyThroughStaticZone", Mover::kinematic, false, true},
                      PassCase{"StaticColliderMovedByGameCode", Mover::moved_static, false, true},
                      PassCase{"CarTriggerThroughStaticBlock", Mover::dynamic, true, false},
                      PassCase{"CarTriggerThroughStaticZone", Mover::dynamic, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Both functions take the zone and the car, so one test body serves every way of leaving. Plain
// function pointers are enough, as the lambdas in the table capture nothing.
struct LeaveCase {
  const char* name;
  void (*leave)(GameObject& zone, GameObject& car);
  void (*come_back)(GameObject& zone, GameObject& car);  // null when it cannot
};

class TriggerLeaveTest : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(TriggerLeaveTest, LeavingTheWorldEndsTheContactWithOneExit) {
  const LeaveCase& c = GetParam();
  std::vector<std::string> log;  // outlives the scene, which reports its last exits
  PhysicsScene s;
  GameObject& zone = s.box("Zone", {0, 0, 0}, {4, 4, 4}, 0, true);
  zone.add_component<ContactLog>(log);
  // The car is created inside the zone and never moves, so every later event comes from the
  // switching alone.
  GameObject& car = make_mover(s, Mover::dynamic, false, {0, 0, 0});
  s.run(0.2);
  ASSERT_THAT(log, ElementsAre("enter Car/Player_collider [Player_collider]"));

  c.leave(zone, car);
  s.run(0.5);
  EXPECT_THAT(log, ElementsAre("enter Car/Player_collider [Player_collider]",
                               "exit Car/Player_collider [Player_collider]"));
  // A destroyed car has no way back, so that case ends after its exit.
  if (!c.come_back) return;
  c.come_back(zone, car);
  s.run(0.5);
  // Switching back on must count as a new entry although nothing has moved since the first one.
  EXPECT_THAT(log, ElementsAre("enter Car/Player_collider [Player_collider]",
                               "exit Car/Player_collider [Player_collider]",
                               "enter Car/Player_collider [Player_collider]"));
}

// The helpers differ in what they switch: the whole car, the object holding its collider, or just
// the collider component. Each must end the contact in the same way.
void set_car(GameObject&, GameObject& car, bool on) {
  car.set_active(on);
}
void set_car_collider(GameObject&, GameObject& car, bool on) {
  car.child(0)->set_active(on);
}
void set_zone(GameObject& zone, GameObject&, bool on) {
  zone.set_active(on);
}
void set_car_component(GameObject&, GameObject& car, bool on) {
  car.child(0)->get_component<Collider>()->set_enabled(on);
}
void set_zone_component(GameObject& zone, GameObject&, bool on) {
  zone.get_component<Collider>()->set_enabled(on);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, TriggerLeaveTest,
    ::testing::Values(
        LeaveCase{"CarDeactivated", [](GameObject& z, GameObject& c) { set_car(z, c, false); },
                  [](GameObject& z, GameObject& c) { set_car(z, c, true); }},
        LeaveCase{"CarColliderObjectDeactivated",
                  [](GameObject& z, GameObject& c) { set_car_collider(z, c, false); },
                  [](GameObject& z, GameObject& c) { set_car_collider(z, c, true); }},
        LeaveCase{"ZoneDeactivated", [](GameObject& z, GameObject& c) { set_zone(z, c, false); },
                  [](GameObject& z, GameObject& c) { set_zone(z, c, true); }},
        LeaveCase{"CarColliderDisabled",
                  [](GameObject& z, GameObject& c) { set_car_component(z, c, false); },
                  [](GameObject& z, GameObject& c) { set_car_component(z, c, true); }},
        LeaveCase{"ZoneColliderDisabled",
                  [](GameObject& z, GameObject& c) { set_zone_component(z, c, false); },
                  [](GameObject& z, GameObject& c) { set_zone_component(z, c, true); }},
        LeaveCase{"CarDestroyed", [](GameObject&, GameObject& c) { c.engine().destroy(c); },
                  nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TriggerTest, NeverReportsItsOwnBodyOrObject) {
  std::vector<std::string> car_log, zone_log;
  PhysicsScene s;
  // A car whose trigger child overlaps the car's own solid box.
  GameObject& car = s.box("Car", {0, 0, 0}, {2, 1, 4}, 1000);
  car.get_component<Rigidbody>()->use_gravity = false;
  // The trigger is 0.2 larger than the solid box in each direction and so always overlaps it. Both
  // belong to the same body, which is why no event may come of it.
  s.box("Player_collider", {0, 0, 0}, {2.2f, 1.2f, 4.2f}, 0, true, &car)
      .add_component<ContactLog>(car_log);
  // A static zone with a solid and a trigger on the same object.
  GameObject& zone = s.box("Zone", {20, 0, 0}, {4, 4, 4}, 0, true);
  // A second, solid collider on the zone's own object, wholly inside its trigger.
  zone.add_component<BoxCollider>().size = {1, 1, 1};
  zone.add_component<ContactLog>(zone_log);
  // Someone else's static box overlapping the car's trigger: the one contact to report.
  s.box("Post", {0, 0, 2}, {0.5f, 3, 0.5f});

  s.run(0.5);
  EXPECT_THAT(car_log, ElementsAre("enter Post [Untagged]"));
  EXPECT_THAT(zone_log, IsEmpty());
}

TEST(TriggerTest, ContactsAddedAtRuntimeAreSeenAtTheNextStep) {
  std::vector<std::string> log;  // outlives the scene, which reports its last exits
  PhysicsScene s;
  GameObject& zone = s.box("Zone", {0, 0, 0}, {4, 4, 4}, 0, true);
  zone.add_component<ContactLog>(log);
  s.run(0.1);
  GameObject& late = s.engine.create("Late");
  // The sphere has no body and appears at the origin, inside the zone: two static colliders must
  // still report each other when one is new.
  late.add_component<SphereCollider>().radius = 0.5f;
  s.frames(2);
  EXPECT_THAT(log, ElementsAre("enter Late [Untagged]"));
}

// A static collider that game code changes in place (its size, its centre or its object's
// scale) over a static zone: the zone hears of it at the next step, and again when it goes back.
struct EditCase {
  const char* name;
  // With over true the block is made to reach into the zone, and with false it is put back exactly
  // as it was.
  void (*edit)(GameObject& block, bool over);
};

class TriggerEditTest : public ::testing::TestWithParam<EditCase> {};

TEST_P(TriggerEditTest, AStaticColliderChangedInPlaceIsSeenAtTheNextStep) {
  std::vector<std::string> log;  // outlives the scene, which reports its last exits
  PhysicsScene s;
  GameObject& zone = s.box("Zone", {0, 0, 0}, {4, 4, 4}, 0, true);
  zone.add_component<ContactLog>(log);
  // The block spans x from 4.5 to 5.5 and the zone ends at 2, so the log must be empty until the
  // edit.
  GameObject& block = s.box("Block", {5, 0, 0}, {1, 1, 1});
  s.run(0.1);
  ASSERT_THAT(log, IsEmpty());
  GetParam().edit(block, true);
  s.frames(2);
  EXPECT_THAT(log, ElementsAre("enter Block [Untagged]"));
  GetParam().edit(block, false);
  s.frames(2);
  EXPECT_THAT(log, ElementsAre("enter Block [Untagged]", "exit Block [Untagged]"));
}

// A width of 8 round x = 5 reaches from 1 to 9, which is inside the zone's edge at 2.
void grow(GameObject& b, bool over) {
  b.get_component<BoxCollider>()->size = over ? Vec3(8, 1, 1) : Vec3(1, 1, 1);
}
// The object stays at 5 while its shape moves to x = 1, so a check of the object's position alone
// would miss the change.
void shift(GameObject& b, bool over) {
  b.get_component<BoxCollider>()->center = over ? Vec3(-4, 0, 0) : Vec3(0, 0, 0);
}
// Scaling by 7 reaches from 1.5 to 8.5, with the collider's own size left alone.
void scale(GameObject& b, bool over) {
  b.set_local_scale(over ? Vec3(7, 1, 1) : Vec3(1, 1, 1));
}

INSTANTIATE_TEST_SUITE_P(Edits, TriggerEditTest,
                         ::testing::Values(EditCase{"SizeGrown", grow},
                                           EditCase{"CentreShifted", shift},
                                           EditCase{"ObjectScaled", scale}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dravoline

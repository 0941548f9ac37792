/*
 * Checks rigid bodies and raycasts by building small scenes with PhysicsScene, stepping them and
 * comparing positions with values worked out by hand. The body tests cover falling and resting,
 * compound bodies, moves made by game code, forces, repeatability and waking. The raycast tests
 * cover what a ray hits, what it passes through, and whether a batch of rays agrees with single
 * casts. Each test builds its own scene, so no state passes between them. Boxes given a mass act
 * as bodies, and those without one stay static or join their parent's body.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/physics/PlaneCollider.h"
#include "support/PhysicsScene.h"

namespace dravoline {
namespace {

using test::PhysicsScene;

// Largest |component| of the box's up axis: 1 when one face lies flat.
float flatness(const GameObject& o) {
  // The y part of each axis says how upright it is. With a face flat on the ground one axis is
  // vertical and gives 1, whichever face it is; a box balanced on an edge at 45 degrees gives only
  // about 0.71.
  const Vec3 axes[] = {o.right(), o.up(), o.forward()};
  float best = 0;
  for (const Vec3& a : axes) best = std::max(best, std::abs(a.y));
  return best;
}

struct FallCase {
  const char* name;
  Vec3 tilt_deg;
  bool plane_ground;
};

class FallTest : public ::testing::TestWithParam<FallCase> {};

TEST_P(FallTest, BoxFallingOntoTheGroundComesToRestOnAFace) {
  PhysicsScene s;
  // The same drop is run on a plane collider and on the fixture's box ground, since the two are
  // different shapes to collide with.
  if (GetParam().plane_ground)
    s.engine.create("Ground").add_component<PlaneCollider>();
  else
    s.ground();
  GameObject& box = s.box("Crate", {0, 5, 0}, {1, 1, 1}, 20);
  box.set_euler_angles(GetParam().tilt_deg);

  s.run(1.0);
  EXPECT_LT(box.position().y, 4.0f) << "it falls";
  s.run(4.0);
  const Vec3 rest = box.position();
  // The crate has edge 1 and the ground's top is at 0, so its centre rests half an edge up.
  EXPECT_NEAR(rest.y, 0.5f, 0.03f);
  EXPECT_GT(flatness(box), 0.999f);
  EXPECT_LT(glm::length(box.get_component<Rigidbody>()->velocity()), 0.05f);
  // Two more seconds with less than 1 cm of movement show real rest, not a slow slide or jitter
  // that happened to pass the speed check.
  s.run(2.0);
  EXPECT_LT(glm::length(box.position() - rest), 0.01f) << "it stays";
}

INSTANTIATE_TEST_SUITE_P(Drops, FallTest,
                         ::testing::Values(FallCase{"FlatOnBox", {0, 0, 0}, false},
                                           FallCase{"TiltedOnBox", {30, 10, 25}, false},
                                           FallCase{"TiltedOnPlane", {30, 10, 25}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BodyTest, ChildCollidersMakeOneBody) {
  PhysicsScene s;
  s.ground();
  // The cart has a body but no collider of its own; its shape comes from the two child boxes,
  // which are made without a mass.
  GameObject& cart = s.engine.create("Cart");
  cart.set_position({0, 3, 0});
  cart.add_component<Rigidbody>().mass = 50;
  GameObject& left = s.box("Left", {-1, 3, 0}, {1, 1, 1}, 0, false, &cart);
  s.box("Right", {1, 3, 0}, {1, 1, 1}, 0, false, &cart);

  s.run(4.0);
  EXPECT_NEAR(cart.position().y, 0.5f, 0.03f);
  EXPECT_NEAR(left.position().x, -1.0f, 0.05f) << "children keep their place on the body";
  // The ray starts at y = 10 over the left box, whose top is at 1, hence the distance 9. The hit
  // names the child as the collider's object but the cart's body as the rigidbody.
  auto hit = s.world.raycast({-1, 10, 0}, {0, -1, 0}, 20);
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->collider->object(), &left);
  EXPECT_EQ(hit->rigidbody, cart.get_component<Rigidbody>());
  EXPECT_NEAR(hit->distance, 9.0f, 0.05f);
}

TEST(BodyTest, MovedByGameCodeTheBodyFollowsAndKeepsItsVelocity) {
  PhysicsScene s;
  GameObject& puck = s.box("Puck", {0, 0, 0}, {1, 1, 1}, 1);
  auto& rb = *puck.get_component<Rigidbody>();
  rb.use_gravity = false;
  rb.set_velocity({3, 0, 0});
  s.run(1.0);
  EXPECT_NEAR(puck.position().x, 3.0f, 0.05f);

  // Setting the position moves the object without stopping it: from 100 at 3 m/s it must reach 103
  // one second later.
  puck.set_position({100, 0, 0});
  s.run(1.0);
  EXPECT_NEAR(puck.position().x, 103.0f, 0.05f);
  EXPECT_NEAR(rb.velocity().x, 3.0f, 1e-3f);

  // A teleport, in contrast, drops the velocity, so a second later the puck is still where it was
  // put.
  rb.teleport({-50, 2, 0}, angle_axis(90, {0, 1, 0}));
  s.run(1.0);
  EXPECT_NEAR(glm::length(puck.position() - Vec3(-50, 2, 0)), 0.0f, 1e-3f);
  EXPECT_NEAR(glm::length(rb.velocity()), 0.0f, 1e-4f);
}

TEST(BodyTest, ForcesImpulsesAndDragActOnTheStep) {
  PhysicsScene s;
  auto& rb = s.box("Sled", {0, 0, 0}, {1, 1, 1}, 2).get_component<Rigidbody>()[0];
  rb.use_gravity = false;
  // An impulse changes the velocity at once by impulse over mass, 4 / 2, with no step needed
  // before the read.
  rb.add_impulse({4, 0, 0});  // 2 m/s at once
  EXPECT_NEAR(rb.velocity().x, 2.0f, 1e-5f);
  for (int i = 0; i < 50; ++i) {  // 1 s of 10 N on 2 kg
    // The force is added anew before each step because it lasts for one step only: 10 N / 2 kg
    // over 50 steps of 0.02 s gives 5 m/s.
    rb.add_force({0, 10, 0});
    s.world.on_fixed_step(0.02);
  }
  EXPECT_NEAR(rb.velocity().y, 5.0f, 1e-3f);
  rb.drag = 1;
  const float before = rb.velocity().x;
  s.world.on_fixed_step(0.02);
  // Drag divides by 1 + drag * dt, so 2 becomes about 1.9608. The tolerance is tight enough to
  // tell this from multiplying by 0.98, which gives 1.96.
  EXPECT_NEAR(rb.velocity().x, before / 1.02f, 1e-4f);
}

TEST(BodyTest, IdenticalScenesStepIdentically) {
  // Each call builds a fresh scene of crates, every one shifted and turned a little more than the
  // last, so that many contacts have to be solved in the same order.
  auto pile = [] {
    PhysicsScene s;
    s.ground();
    for (int i = 0; i < 6; ++i) {
      GameObject& b = s.box("Crate", {0.3f * i, 1.0f + 1.1f * i, 0.2f * i}, {1, 1, 1}, 5);
      b.set_euler_angles({7.0f * i, 11.0f * i, 0});
    }
    s.run(3.0);
    std::vector<Vec3> out;
    // The tag search may return other untagged objects too, so the name picks out the crates.
    for (GameObject* o : s.engine.find_all_with_tag("Untagged"))
      if (o->name() == "Crate") out.push_back(o->position());
    return out;
  };
  const auto a = pile(), b = pile();
  // Without the size check two empty lists would compare equal and the test would pass on nothing.
  // The comparison after it is exact, with no tolerance.
  ASSERT_EQ(a.size(), 6u);
  EXPECT_EQ(a, b);
}

TEST(BodyTest, ABodyAsleepOnAStaticColliderWakesWhenItMovesOrGoes) {
  PhysicsScene s;
  s.ground();
  GameObject& shelf = s.box("Shelf", {0, 2, 0}, {4, 0.5f, 4});
  GameObject& crate = s.box("Crate", {0, 3, 0}, {1, 1, 1}, 10);
  s.run(5.0);  // long enough to fall asleep
  // The shelf's top is at 2.25, so the crate's centre rests at 2.75. Lowering the shelf by 1 must
  // bring it to 1.75, and removing the shelf to 0.5 on the ground.
  ASSERT_NEAR(crate.position().y, 2.75f, 0.03f);

  shelf.set_position({0, 1, 0});
  s.run(2.0);
  EXPECT_NEAR(crate.position().y, 1.75f, 0.03f) << "it follows the lowered shelf down";
  // Another long run lets the crate fall asleep again, so that the removal also has to wake it.
  s.run(5.0);
  shelf.set_active(false);
  s.run(2.0);
  EXPECT_NEAR(crate.position().y, 0.5f, 0.03f) << "and falls to the ground when it goes";
}

TEST(RaycastTest, HitsSolidCollidersOnly) {
  PhysicsScene s;
  GameObject& ground = s.ground();
  s.box("Zone", {0, 1, 0}, {4, 2, 4}, 0, true);
  GameObject& wall = s.box("Wall", {0, 1, 10}, {4, 2, 1});
  GameObject& crate = s.box("Crate", {5, 0.5f, 0}, {1, 1, 1}, 10);
  s.frames(1);

  // The direction has length 2, yet the distance must read 5: distances are measured in world
  // units along the ray, not in multiples of the direction.
  auto down = s.world.raycast({0, 5, 0}, {0, -2, 0}, 10);
  ASSERT_TRUE(down) << "the trigger zone is not hit";
  EXPECT_EQ(&down->collider->object(), &ground);
  EXPECT_EQ(down->rigidbody, nullptr);
  EXPECT_NEAR(down->distance, 5.0f, 1e-3f);
  EXPECT_NEAR(down->normal.y, 1.0f, 1e-4f);

  EXPECT_FALSE(s.world.raycast({0, 5, 0}, {0, -1, 0}, 4.5f)) << "out of reach";
  // This ray starts inside the trigger zone and still reaches the wall, whose near face is at 10 -
  // 0.5 = 9.5.
  auto ahead = s.world.raycast({0, 1, 0}, {0, 0, 1}, 50);
  ASSERT_TRUE(ahead);
  EXPECT_EQ(&ahead->collider->object(), &wall);
  EXPECT_NEAR(ahead->point.z, 9.5f, 1e-3f);

  auto* crate_rb = crate.get_component<Rigidbody>();
  auto at_crate = s.world.raycast({5, 5, 0}, {0, -1, 0}, 10);
  ASSERT_TRUE(at_crate);
  EXPECT_EQ(at_crate->rigidbody, crate_rb);
  auto through = s.world.raycast({5, 5, 0}, {0, -1, 0}, 10, crate_rb);
  ASSERT_TRUE(through);
  EXPECT_EQ(&through->collider->object(), &ground) << "the ignored body is passed through";

  wall.set_position({0, 1, 20});  // game code moves a static collider
  s.frames(2);
  ahead = s.world.raycast({0, 1, 0}, {0, 0, 1}, 50);
  ASSERT_TRUE(ahead);
  EXPECT_NEAR(ahead->point.z, 19.5f, 1e-3f);

  // No frame runs between the deactivation and the ray, so the collider must be gone from queries
  // at once.
  wall.set_active(false);
  EXPECT_FALSE(s.world.raycast({0, 1, 0}, {0, 0, 1}, 50));
}

// Rays cast together must each find what it finds alone, to the bit, and the same collider
// where two are hit at the same distance (where two slabs of one height overlap).
struct RaySetCase {
  const char* name;
  Vec3 centre;  // the rays start round it, 0.5 m apart
  Vec3 direction;
  // Bounds each ray's length, so that a case can stop short of what lies below.
  float reach;
  bool ignore_crate;
};

class RaySetTest : public ::testing::TestWithParam<RaySetCase> {};

TEST_P(RaySetTest, EachRayFindsWhatItFindsAlone) {
  const RaySetCase& c = GetParam();
  PhysicsScene s;
  s.ground();
  // SlabA spans x from -2 to 0.5 and SlabB from -0.5 to 2, both with their top at 0.2. A ray going
  // down at x = 0 meets both at the same distance, which is the tie to settle.
  s.box("SlabA", {-0.75f, 0.1f, 0}, {2.5f, 0.2f, 4});
  s.box("SlabB", {0.75f, 0.1f, 0}, {2.5f, 0.2f, 4});
  s.box("Zone", {0, 1, 0}, {6, 2, 6}, 0, true);
  GameObject& ramp = s.box("Ramp", {4, 0.3f, 0}, {2, 0.6f, 3});
  ramp.set_euler_angles({0, 30, 12});
  GameObject& crate = s.box("Crate", {-3, 0.5f, 2}, {1, 1, 1}, 10);
  GameObject& car = s.box("Car", {0.5f, 1.2f, -1}, {1.6f, 0.5f, 3}, 1200);
  s.box("Roof", {0.5f, 1.7f, -1.2f}, {1.2f, 0.4f, 1.5f}, 0, false, &car);
  // The bodies hang where they are put; over half a second the statics settle into Bullet's
  // fixed tree while the bodies stay in its moving one.
  crate.get_component<Rigidbody>()->use_gravity = false;
  car.get_component<Rigidbody>()->use_gravity = false;
  s.frames(30);
  // Added after the wait and with no frame before the rays, so this static box is not yet in the
  // fixed tree and the rays must search both.
  s.box("Late", {-1, 0.3f, -1.5f}, {1, 0.2f, 1});

  std::vector<PhysicsWorld::Ray> rays;
  // Makes 25 rays in a 5 by 5 grid, reaching 1 m from the centre each way.
  for (int i = -2; i <= 2; ++i)
    for (int j = -2; j <= 2; ++j)
      rays.push_back({c.centre + Vec3(0.5f * i, 0, 0.5f * j), c.direction, c.reach});
  std::vector<std::optional<RaycastHit>> together(rays.size());
  const Rigidbody* ignore = c.ignore_crate ? crate.get_component<Rigidbody>() : nullptr;
  s.world.raycast_each(rays, together, ignore);
  int hit = 0;
  for (std::size_t i = 0; i < rays.size(); ++i) {
    const auto alone =
        s.world.raycast(rays[i].origin, rays[i].direction, rays[i].max_distance, ignore);
    ASSERT_EQ(together[i].has_value(), alone.has_value()) << "ray " << i;
    if (!alone) continue;
    ++hit;
    // Pointers are compared, so in a tie the batch must choose the very same collider. The values
    // below are compared exactly as well.
    EXPECT_EQ(together[i]->collider, alone->collider) << "ray " << i;
    EXPECT_EQ(together[i]->rigidbody, alone->rigidbody) << "ray " << i;
    EXPECT_EQ(together[i]->distance, alone->distance) << "ray " << i;
    EXPECT_EQ(together[i]->point, alone->point) << "ray " << i;
    EXPECT_EQ(together[i]->normal, alone->normal) << "ray " << i;
  }
  // If every ray missed, the loop would compare nothing, so each case must have at least one hit.
  EXPECT_GT(hit, 0);
}

// PartlyOverTheRoof starts at y = 2.2 and reaches down to 1.6: the roof's top at 1.9 is within
// reach but the car's at 1.45 is not, so hits and misses mix in one batch.
INSTANTIATE_TEST_SUITE_P(
    Rays, RaySetTest,
    ::testing::Values(RaySetCase{"DownWhereTheSlabsOverlap", {0, 1, 0}, {0, -1, 0}, 1.5f, false},
                      RaySetCase{"TiltedOverTheRamp", {4, 2, 0}, {0.1f, -1, 0.05f}, 3, false},
                      RaySetCase{"OntoTheCarAndItsRoof", {0.5f, 3, -1}, {0, -1, 0}, 4, false},
                      RaySetCase{"ThroughTheIgnoredCrate", {-3, 2, 2}, {0, -1, 0}, 3, true},
                      RaySetCase{"AcrossTheSlabs", {-4, 0.15f, 0}, {1, 0, 0.01f}, 12, false},
                      RaySetCase{"PartlyOverTheRoof", {0.5f, 2.2f, -1}, {0, -1, 0}, 0.6f, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dravoline

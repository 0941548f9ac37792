// The safety net round the world: a car below it or far outside its walls is set down beside the
// nearest respawn point, facing it; a car anywhere inside (the harbour basin included) is left be.

#include <gtest/gtest.h>

#include "platform/physics/Rigidbody.h"
#include "support/PlayFixture.h"
#include "world/WorldBounds.h"

namespace dravoline {
namespace {

using test::PlayFixture;

TEST(WorldBounds, ACarThatLeftTheWorldIsPutBackBesideTheNearestRespawnPointFacingIt) {
  PlayFixture fx;
  fx.frames(2);
  GameObject& car = *fx.play().Player;
  Rigidbody& body = *car.get_component<Rigidbody>();
  // MStartPoint7 stands at the start zone at (138, 46), the nearest to every case that moves.
  const GameObject& point = *fx.engine().find("MStartPoint7");
  const Vec3 beside = point.position() + fx.play().side_offset(6, 1);
  struct Case {
    const char* what;
    Vec3 at;
    bool rescued;
  };
  for (const Case& c : {Case{"below the world", {140, -100, 50}, true},
                        Case{"far east of the city's wall", {700, 1, 40}, true},
                        Case{"on the basin's floor", {140, -33, -300}, false},
                        Case{"on the east track", {420, 0.5f, -150}, false}}) {
    body.teleport(c.at, identity_quat());
    const int lines = fx.log_count("Car out of the world");
    fx.frames(3);
    if (!c.rescued) {
      EXPECT_LT(glm::length(Vec2{car.position().x - c.at.x, car.position().z - c.at.z}), 1)
          << c.what;
      EXPECT_EQ(fx.log_count("Car out of the world"), lines) << c.what;
      continue;
    }
    EXPECT_LT(glm::length(Vec2{car.position().x - beside.x, car.position().z - beside.z}), 0.5f)
        << c.what;
    EXPECT_NEAR(car.position().y, beside.y, 0.5f) << c.what;
    Vec3 to = point.position() - car.position();
    to.y = 0;
    EXPECT_GT(glm::dot(car.forward(), glm::normalize(to)), 0.99f) << c.what;
    EXPECT_EQ(fx.log_count("Car out of the world"), lines + 1) << c.what;
    EXPECT_TRUE(fx.logged("back at MStartPoint7")) << c.what;
    fx.seconds(1);
    EXPECT_GT(car.position().y, -0.5f) << c.what << ": set down on the ground";
  }
}

}  // namespace
}  // namespace dravoline

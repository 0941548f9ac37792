// The garage room: its wall lights read as fittings (thin tubes in channels above the cars), not
// as a band of colour across every picture at the car's height.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/MeshRenderer.h"
#include "support/GameFixture.h"

namespace dravoline {
namespace {

TEST(GarageRoom, WallLightsAreThinTubesInChannelsAboveTheCars) {
  test::GameFixture fx;
  fx.start();
  fx.frames(1);
  int strips = 0;
  for (GameObject* o : fx.engine().all_objects()) {
    const std::string name = o->name();
    if (name.rfind("stripe_", 0) != 0 || name.find("_channel") != std::string::npos) continue;
    ++strips;
    const MeshRenderer* m = o->get_component<MeshRenderer>();
    ASSERT_NE(m, nullptr) << name;
    EXPECT_GT(m->emission, 0) << name;
    EXPECT_LE(m->size.y, 0.1f) << name << ": a tube, not a band";
    EXPECT_GE(o->position().y, 3.0f) << name << ": above the cars' roofs";
    EXPECT_GT(std::min(m->color.x, std::min(m->color.y, m->color.z)), 0.6f)
        << name << ": white light";
    const GameObject* channel = fx.engine().find("garage_room/" + name + "_channel");
    ASSERT_NE(channel, nullptr) << name;
    const MeshRenderer* c = channel->get_component<MeshRenderer>();
    EXPECT_GT(c->size.y, m->size.y) << name << ": the channel frames the tube";
    EXPECT_EQ(c->emission, 0) << name;
  }
  EXPECT_GE(strips, 1);
}

}  // namespace
}  // namespace dravoline

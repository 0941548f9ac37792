// The fuel gauge and its fuel-end panel, and the water hazard's splash and respawn.

#include <gtest/gtest.h>

#include "missions/Water_behave.h"
#include "missions/fuel.h"
#include "platform/audio/AudioSystem.h"
#include "platform/ui/Image.h"
#include "support/MissionFixture.h"

namespace dravoline {
namespace {

using test::MissionFixture;
using test::PlayFixture;
using test::text_of;

// Runs a fixture-built play scene through simulated seconds and car placements, then reads the
// outcome off its panels, gauge images, tagged splashes and stored prefs. The tank tests watch the
// gauge drain, refill and hold still around missions; the water tests drop the car in and follow
// what comes after. Waits add up within a test, so the order of its steps matters. The lookup by
// type is dereferenced at once, so the scene must already hold a tank.
fuel& tank_of(PlayFixture& fx) {
  return *fx.engine().find_object_of_type<fuel>();
}

TEST(Fuel, TheTankEmptiesOverTwoMinutesAndRefillsInFiveSeconds) {
  PlayFixture fx;  // the tank is filled as the scene comes up
  fuel& tank = tank_of(fx);
  canvas_handler& play = fx.play();
  struct Step {
    double at;  // seconds since the tank was filled
    int count;
    float fill;
    bool ended;
  };
  // The gauge loses 0.0084 a tick rather than showing count / 120: after 119 ticks it reads 1 -
  // 119 * 0.0084 = 0.0004, where 1 / 120 would be 0.0083. The half-second offsets keep the checks
  // clear of the ticks. In the last row the refill has run about half a second of its five, hence
  // 0.1.
  const Step steps[] = {{0.5, 120, 1, false},
                        {1.5, 119, 0.9916f, false},
                        {119.5, 1, 0.0004f, false},
                        {120.5, 0, 0, false},
                        {121.5, 0, 0.1f, true}};
  double now = 0;
  for (const Step& s : steps) {
    fx.seconds(s.at - now);
    now = s.at;
    EXPECT_EQ(tank.count, s.count) << s.at;
    EXPECT_NEAR(tank.fill_Image->fill_amount(), s.fill, s.ended ? 0.01f : 1e-3f) << s.at;
    EXPECT_EQ(play.fuelEndPanel->active_self(), s.ended) << s.at;
  }
  EXPECT_FALSE(play.player_controller()->engine_running);
  EXPECT_FALSE(play.GamePlay->active_self());
  // The panel's buttons wait for the gauge.
  EXPECT_FALSE(play.fuelEndPanel->child(0)->active_self());
  EXPECT_FALSE(play.fuelEndPanel->child(5)->active_self());
  // 121.5 + 4.3 = 125.8 s falls just short of the end of the refill, and the next 0.3 s carries it
  // past.
  fx.seconds(4.3);
  EXPECT_FALSE(play.fuelEndPanel->child(0)->active_self());
  EXPECT_NEAR(tank.fill_img_on_panel->fill_amount(), tank.fill_Image->fill_amount(), 1e-6f);
  fx.seconds(0.3);
  EXPECT_TRUE(play.fuelEndPanel->child(0)->active_self());
  EXPECT_TRUE(play.fuelEndPanel->child(5)->active_self());

  tank.OnClickFuelFill();
  EXPECT_FALSE(play.fuelEndPanel->active_self());
  EXPECT_TRUE(play.GamePlay->active_self());
  EXPECT_EQ(tank.count, 120);
  fx.seconds(1.1);
  EXPECT_TRUE(play.player_controller()->engine_running);
}

TEST(Fuel, TheTankHoldsUnderAMissionPanelAndItsStart) {
  MissionFixture fx;
  fuel& tank = tank_of(fx);
  canvas_handler& play = fx.play();
  fx.put_car(fx.zone(1).position());
  fx.seconds(2.1);
  ASSERT_TRUE(play.mission_Assign_panel->active_self());
  // Empties the tank at once instead of waiting two minutes. The next 6 s are ample: in the test
  // above the panel was up within 1.5 s of an empty count.
  tank.count = 0;
  fx.seconds(6);
  EXPECT_FALSE(play.fuelEndPanel->active_self());
  // Nor in the 2 s between GO and the mission's start.
  play.Go();
  fx.seconds(1.9);
  EXPECT_FALSE(play.fuelEndPanel->active_self());
  EXPECT_TRUE(play.mission_Assign_panel->active_self());
  EXPECT_FALSE(fx.car().engine_running);
  fx.seconds(0.2);
  EXPECT_TRUE(canvas_handler::mission_continue);
  EXPECT_FALSE(play.fuelEndPanel->active_self());
}

TEST(Fuel, TheTankHoldsWhileAMissionRuns) {
  MissionFixture fx;
  fuel& tank = tank_of(fx);
  fx.start_mission(1);
  const int before = tank.count;
  fx.seconds(30);
  EXPECT_EQ(tank.count, before);
}

Water_behave& water_of(PlayFixture& fx) {
  return *fx.engine().find_object_of_type<Water_behave>();
}

TEST(Water, AFallSplashesCoversAndPutsTheCarBackBesideTheNearestPoint) {
  MissionFixture fx;
  canvas_handler& play = fx.play();
  Water_behave& water = water_of(fx);
  fx.put_car({0, -7, -300});
  ASSERT_NE(water.splash_obj, nullptr);
  EXPECT_EQ(fx.engine().find_all_with_tag("Splash").size(), 2u);
  EXPECT_FALSE(fx.car().engine_running);
  EXPECT_FALSE(canvas_handler::Mission_failed_bool);  // no mission runs
  // Counted from the fall, the checks stand at 0.55, 1.05, 2.05, 4.05 and 5.15 s, so changing one
  // wait shifts all the later ones.
  fx.seconds(0.55);
  EXPECT_EQ(fx.engine().find_all_with_tag("Splash").size(), 1u);
  fx.seconds(0.5);
  EXPECT_TRUE(fx.engine().find_all_with_tag("Splash").empty());
  EXPECT_TRUE(play.blackScreen->active_self());
  fx.seconds(1);
  // Zone 10's point is the nearest: the car stands 10 m north of it, 2 up, facing it.
  const Vec3 point = fx.engine().find("MStartPoint10")->position();
  EXPECT_LT(glm::length(play.Player->position() - (point + Vec3{0, 2, 10})), 0.5f);
  // A cosine above 0.99 means within about 8 degrees. A level car 2 up and 10 away would give only
  // 0.98, so its downward tilt counts too.
  EXPECT_GT(glm::dot(play.Player->forward(), glm::normalize(point - play.Player->position())),
            0.99f);
  EXPECT_TRUE(play.blackScreen->active_self());
  fx.seconds(2);
  EXPECT_FALSE(play.blackScreen->active_self());
  fx.seconds(1.1);
  EXPECT_TRUE(fx.car().engine_running);
}

TEST(Water, AFallDuringAMissionFailsIt) {
  MissionFixture fx;
  fx.start_mission(1);
  fx.put_car({0, -7, -300});
  EXPECT_TRUE(fx.play().M_failed_Panel->active_self());
  EXPECT_EQ(fx.pref("LastMissionplayed", -1), 1);
}

TEST(Water, AFallFailsTheMissionWithOneJingleThoughItsClockTicksOn) {
  MissionFixture fx;
  fx.start_mission(1);
  fx.seconds(1.5);
  ASSERT_NE(text_of(fx.play().Timer_text_obj, 0), "00") << "the clock runs";
  // Drains the plays recorded so far, so the count below holds only those from the fall on.
  fx.engine().audio().take_recent();
  fx.put_car({0, -7, -300});
  fx.seconds(3);  // the clock's next tick finds the failure
  int jingles = 0;
  for (const PlayRecord& r : fx.engine().audio().take_recent())
    jingles += r.clip == "mission_failed";
  EXPECT_EQ(jingles, 1);
  EXPECT_TRUE(fx.play().M_failed_Panel->active_self());
}

TEST(Water, EqualDistancesGoToTheEarlierPoint) {
  MissionFixture fx;
  Water_behave& water = water_of(fx);
  // Zones 3 (46, -138) and 6 (46, -46) lie 46 m either side.
  fx.play().Player->get_component<Rigidbody>()->teleport({46, 0.5f, -92}, identity_quat());
  water.ReSpawn();
  const Vec3 point = fx.engine().find("MStartPoint3")->position();
  // The offset is -10 in x here but +10 in z at point 10, so it depends on the point. The losing
  // point is 92 m away, far beyond the half metre allowed.
  EXPECT_LT(glm::length(fx.play().Player->position() - (point + Vec3{-10, 2, 0})), 0.5f);
}

}  // namespace
}  // namespace dravoline

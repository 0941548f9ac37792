// The road of one mission: the start zone, the panel and its wait, the start, the timer, the
// destination, the result panels with reward and stars, and the way back to free roam.

#include <gtest/gtest.h>

#include "platform/audio/AudioSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/FollowCamera.h"
#include "support/MissionFixture.h"

namespace dravoline {
namespace {

using test::MissionFixture;
using test::text_of;

// Follows the clock of a mission's opening: two seconds in the zone bring the panel, six more the
// offer, and Go needs another two before the environment comes on. The waits step just past each
// deadline, such as 2.05 s for the two-second one, so a delay that grows by a tenth fails here.
TEST(MissionFlow, AZoneOpensItsPanelAfterTwoSecondsAndOffersTheStartSixSecondsLater) {
  // Mission numbers count from 0 but the star keys from 1, so StarM2 belongs to mission 1, which
  // the panel also shows as "2".
  MissionFixture fx({{"StarM2", 2}});
  canvas_handler& play = fx.play();
  fx.put_car(fx.zone(1).position());
  // The engine is cut on entry, before the panel opens, so the car waits in the zone during the
  // two seconds.
  EXPECT_FALSE(fx.car().engine_running);
  EXPECT_FALSE(play.mission_Assign_panel->active_self());
  fx.seconds(2.05);
  EXPECT_TRUE(play.mission_Assign_panel->active_self());
  EXPECT_EQ(play.mission_no, 1);
  EXPECT_EQ(play.mission_no_text->text, "2");
  EXPECT_FALSE(play.GamePlay->active_self());
  EXPECT_FALSE(play.minimap->active_self());
  // The stored two stars are shown, and only they.
  EXPECT_FALSE(play.stars_MAssign[0]->active_self());
  // Picture k stands for k + 1 stars, so a stored 2 lights index 1 alone.
  EXPECT_TRUE(play.stars_MAssign[1]->active_self());
  EXPECT_FALSE(play.stars_MAssign[2]->active_self());
  GameObject& groups = *play.mission_Assign_panel->child(0);
  EXPECT_TRUE(groups.child(0)->active_self());
  EXPECT_FALSE(groups.child(1)->active_self());
  // The -1 is the default for an absent key: opening the panel alone must not write the last
  // mission.
  EXPECT_EQ(fx.pref("LastMissionplayed", -1), -1);

  fx.seconds(6);
  EXPECT_FALSE(groups.child(0)->active_self());
  EXPECT_TRUE(groups.child(1)->active_self());
  EXPECT_TRUE(play.mission_start_controls->active_self());
  EXPECT_FALSE(play.track_start_controls->active_self());
  // The mission becomes the last one played when its start is offered, before the player has
  // pressed Go.
  EXPECT_EQ(fx.pref("LastMissionplayed", -1), 1);

  // Go puts the waiting group back up while the start is prepared. At 1.9 s the environment must
  // still be off, and at 2.05 s it must be on.
  play.Go();
  EXPECT_TRUE(groups.child(0)->active_self());
  fx.seconds(1.9);
  EXPECT_FALSE(fx.environment(1).active_self());
  fx.seconds(0.15);
  EXPECT_TRUE(fx.environment(1).active_self());
  EXPECT_FALSE(fx.zone(1).active_self());
  EXPECT_FALSE(play.mission_Assign_panel->active_self());
  EXPECT_TRUE(canvas_handler::mission_continue);
  EXPECT_FALSE(play.respawn_for_pausebtn->active_self());
  EXPECT_TRUE(play.MAxDistanceTextObj->active_self());
  EXPECT_EQ(text_of(play.MAxDistanceTextObj, 0), "00");
  EXPECT_EQ(text_of(play.MAxDistanceTextObj, 1), "DriftPoints: ");
  EXPECT_EQ(text_of(play.DistanceTextObj, 0), "1000");
  EXPECT_EQ(text_of(play.DistanceTextObj, 1), "Target DriftPoints :");
  fx.seconds(1.1);  // the engine's own start
  EXPECT_TRUE(fx.car().engine_running);
}

TEST(MissionFlow, AbortBeforeTheStartIsOfferedLeavesTheLastMissionAlone) {
  // The offer comes about 8 s after entry. A wait of 3 aborts at 5.05 s, before it, and a wait of
  // 7 at 9.05 s, after it.
  for (const double wait : {3.0, 7.0}) {
    MissionFixture fx({{"LastMissionplayed", 4}});
    fx.put_car(fx.zone(1).position());
    fx.seconds(2.05 + wait);
    fx.play().Abort();
    EXPECT_FALSE(fx.play().mission_Assign_panel->active_self());
    EXPECT_TRUE(fx.play().GamePlay->active_self());
    EXPECT_TRUE(fx.play().minimap->active_self());
    // Long enough for an offer still pending to fall due: in the first case this runs to 11.05 s,
    // past the 8 s mark, so an abort that left it scheduled would store mission 1 over the 4.
    fx.seconds(6);
    // Waiting until the start was offered made it the mission to come back to.
    EXPECT_EQ(fx.pref("LastMissionplayed", -1), wait < 6 ? 4 : 1) << wait;
    EXPECT_TRUE(fx.car().engine_running);
  }
}

TEST(MissionFlow, AnAbortDuringTheStartCallsItOff) {
  // Mission 6 is a track mission, whose Go moves the car to the track at once, so its abort also
  // has to bring the car back. Mission 1 covers a start without that move.
  for (int mission : {1, 6}) {
    MissionFixture fx;
    const Vec3 zone = fx.zone(mission).position();
    fx.put_car(zone);
    fx.seconds(8.1);
    fx.play().Go();
    // Halfway through the two seconds between Go and the environment coming on.
    fx.seconds(1);
    fx.play().Abort();
    // Runs to 4 s after Go, well past the moment an uncancelled start would have switched the
    // environment on.
    fx.seconds(3);
    EXPECT_FALSE(fx.environment(mission).active_self()) << mission;
    EXPECT_FALSE(canvas_handler::mission_continue);
    EXPECT_TRUE(fx.zone(mission).active_self());
    EXPECT_TRUE(fx.play().MainCamera->get_component<FollowCamera>()->enabled());
    // Off the track again, beside the zone.
    EXPECT_LT(glm::length(fx.play().Player->position() - zone), 15) << mission;
  }
}

TEST(MissionFlow, OtherZonesStayQuietWhileAMissionRunsOrItsResultIsUp) {
  MissionFixture fx;
  fx.start_mission(1);
  // A second zone entered while the mission runs: no sound, no stop, no panel.
  fx.engine().audio().take_recent();
  // The audio record was emptied just before this, so the check below sees only sounds made after
  // the car reached the second zone.
  fx.put_car(fx.zone(5).position());
  fx.seconds(2.5);
  EXPECT_FALSE(fx.play().mission_Assign_panel->active_self());
  EXPECT_EQ(fx.play().mission_no, 1);
  for (auto& rec : fx.engine().audio().take_recent()) EXPECT_NE(rec.clip, "mission_assigned");

  // The mission is over now but its result panel is still up, and that must keep zone 7 as quiet
  // as the running mission kept zone 5.
  fx.play().Mission_Failed_Fn();
  fx.put_car(fx.zone(7).position());
  fx.seconds(2.5);
  EXPECT_FALSE(fx.play().mission_Assign_panel->active_self());
  EXPECT_EQ(fx.pref("LastMissionplayed", -1), 1);

  // Two zones within the first's two seconds: the first one's panel only.
  MissionFixture fx2;
  fx2.put_car(fx2.zone(1).position());
  fx2.seconds(0.5);
  // The car has left zone 1 before its panel is due. The first entry still holds, and zone 7 may
  // not replace it.
  fx2.put_car(fx2.zone(7).position());
  fx2.seconds(2);
  EXPECT_EQ(fx2.play().mission_no, 1);
  // Nine seconds after the first entry, past the offer at about eight, so the stored number shows
  // which zone was followed through.
  fx2.seconds(6.5);
  EXPECT_EQ(fx2.pref("LastMissionplayed", -1), 1);
}

// Zones answer to the player's car alone: a rival standing in one for longer than two seconds
// opens no panel and keeps its engine.
TEST(MissionFlow, AnOpponentDrivingThroughAZoneOpensNothing) {
  MissionFixture fx;
  GameObject& rival = *fx.play().RaceCar[0];
  rival.set_active(true);
  fx.frames(1);
  rival.get_component<CarController>()->body()->teleport(fx.zone(1).position() + Vec3{0, 0.6f, 0},
                                                         identity_quat());
  fx.seconds(2.5);
  EXPECT_FALSE(fx.play().mission_Assign_panel->active_self());
  EXPECT_TRUE(rival.get_component<CarController>()->engine_running);
}

TEST(MissionFlow, AZoneNumberOutsideTheMissionsIsIgnored) {
  // Missions run from 0 to 9, so -1 and 10 are the nearest numbers outside on either side.
  for (const int bad : {-1, 10, 42}) {
    MissionFixture fx;
    fx.play().Mission_Assign_panel(bad);
    // Longer than the six seconds after which a valid number would be stored as the last mission.
    fx.seconds(7);
    EXPECT_FALSE(fx.play().mission_Assign_panel->active_self()) << bad;
    EXPECT_EQ(fx.pref("LastMissionplayed", -1), -1) << bad;
  }
}

TEST(MissionFlow, StarsFollowTheSecondsLeftAtTheDestination) {
  // The cases sit on both sides of each limit: 21 seconds or more give three stars, 16 to 20 give
  // two, and 15 or fewer give one. Arriving with 0 left still earns one.
  const std::pair<int, int> cases[] = {{160, 3}, {21, 3}, {20, 2}, {16, 2},
                                       {15, 1},  {14, 1}, {1, 1},  {0, 1}};
  for (auto [left, stars] : cases) EXPECT_EQ(Mission_handler::stars_for(left), stars) << left;
}

TEST(MissionFlow, ReachingTheDestinationWithTheTargetWinsWithStarsAndAReward) {
  struct Case {
    int stored_stars;  // -1: no key
    int seconds_used;
    int expect_stars;
    int expect_stored;
  };
  // The stored stars are a best result: two earned over a stored three leave three, while two over
  // one replace it. The reward follows the stars of this run even when the best does not change.
  const Case cases[] = {{-1, 5, 3, 3}, {1, 21, 2, 2}, {3, 21, 2, 3}, {2, 25, 1, 2}};
  for (const Case& c : cases) {
    std::vector<std::pair<std::string, int>> prefs{{"DriftCount", 50}};
    if (c.stored_stars >= 0) prefs.push_back({"StarM2", c.stored_stars});
    MissionFixture fx(prefs);
    // A short allowance brings all three star ranges within 25 seconds of driving: after 5, 21 and
    // 25 seconds used, about 34, 18 and 14 remain, worth three, two and one star. It has to be set
    // before the mission starts the clock.
    fx.timer(1).CountDown = 40;
    fx.start_mission(1);
    fx.seconds(0.5 + c.seconds_used);  // the timer box holds the car: the clock runs
    fx.play().DriftAmountForMission = 1000;
    // Read before the finish, because the field need not keep the seconds left once the run is
    // over; after a failure it holds the full allowance again.
    const int left = fx.timer(1).CountDown;
    fx.reach_destination(1);
    canvas_handler& play = fx.play();
    ASSERT_TRUE(play.M_complete_Panel->active_self()) << c.seconds_used;
    EXPECT_EQ(Mission_handler::stars_for(left), c.expect_stars);
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(play.stars[static_cast<std::size_t>(k)]->active_self(), k == c.expect_stars - 1);
    EXPECT_EQ(play.cash_on_MC->text, "You won " + std::to_string(200 * c.expect_stars));
    // With 50 stored, three stars make 50 + 600 = 650.
    EXPECT_EQ(fx.pref("DriftCount", -1), 50 + 200 * c.expect_stars);
    EXPECT_EQ(fx.pref("StarM2", -1), c.expect_stored);
    // A win moves the last mission on to the next one, here from 1 to 2.
    EXPECT_EQ(fx.pref("LastMissionplayed", -1), 2);
    EXPECT_TRUE(fx.zone(1).active_self());
    EXPECT_FALSE(canvas_handler::mission_continue);
    EXPECT_TRUE(canvas_handler::Mission_Completed_bool);
    // A failure reported after the win changes nothing, and the clock stopped.
    play.Mission_Failed_Fn();
    EXPECT_FALSE(play.M_failed_Panel->active_self());
    // Where 21 seconds or more were used, this outlasts the time that was left, so a clock still
    // running would report a failure.
    fx.seconds(30);
    EXPECT_FALSE(play.M_failed_Panel->active_self());
    EXPECT_FALSE(play.Timer_text_obj->active_self());
  }
}

TEST(MissionFlow, ReachingTheDestinationShortOfTheTargetFails) {
  MissionFixture fx({{"LastMissionplayed", 1}});
  fx.start_mission(1);
  // One point short of the target of 1000, the nearest sum that must fail.
  fx.play().DriftAmountForMission = 999;
  fx.reach_destination(1);
  EXPECT_TRUE(fx.play().M_failed_Panel->active_self());
  EXPECT_EQ(fx.play().fail_reason_text->text, "Short of the target at the destination");
  EXPECT_FALSE(fx.play().M_complete_Panel->active_self());
  EXPECT_FALSE(fx.play().MAxDistanceTextObj->active_self());
  // A failure keeps the mission as the one to come back to, and stores neither stars nor reward.
  EXPECT_EQ(fx.pref("LastMissionplayed", -1), 1);
  EXPECT_EQ(fx.pref("StarM2", -1), -1);
  EXPECT_EQ(fx.pref("DriftCount", -1), -1);
  // The car stopped at the destination and the camera stopped following.
  EXPECT_FALSE(fx.car().engine_running);
  EXPECT_FALSE(fx.play().MainCamera->get_component<FollowCamera>()->enabled());
  // A completion after the failure changes nothing.
  fx.play().Mission_Completed_Fn(3);
  EXPECT_FALSE(fx.play().M_complete_Panel->active_self());
  EXPECT_EQ(fx.pref("DriftCount", -1), -1);
}

TEST(MissionFlow, TheTimerCountsDownFromItsAllowanceAndFailsTheTickAfterZero) {
  MissionFixture fx;
  fx.timer(1).CountDown = 60;  // before the environment first runs, as the scene sets it
  fx.start_mission(1);
  Timer& timer = fx.timer(1);
  GameObject* display = fx.play().Timer_text_obj;
  // Started by the car standing in its box when the environment came on.
  const std::pair<double, const char*> ticks[] = {{0, "0:59"}, {29, "0:30"}, {30, "0:00"}};
  for (auto [dt, reads] : ticks) {
    fx.seconds(dt);
    EXPECT_EQ(text_of(display, 0), reads);
  }
  // Reading 0:00 is not yet a failure; the mission has one more tick, in which the destination can
  // still be reached.
  EXPECT_TRUE(canvas_handler::mission_continue);
  fx.seconds(1);
  EXPECT_FALSE(canvas_handler::mission_continue);
  EXPECT_TRUE(fx.play().M_failed_Panel->active_self());
  EXPECT_EQ(fx.play().fail_reason_text->text, "Time is up");
  EXPECT_FALSE(display->active_self());
  // The allowance is put back on failure, so that a second try does not start from zero.
  EXPECT_EQ(timer.CountDown, 60);
  EXPECT_FALSE(fx.car().engine_running);

  // Back to the zone and again: the full allowance, the box armed again.
  fx.play().Continue();
  fx.seconds(3);
  EXPECT_FALSE(fx.environment(1).active_self());
  fx.start_mission(1);
  EXPECT_EQ(text_of(display, 0), "0:59");
  EXPECT_TRUE(display->active_self());
}

TEST(MissionFlow, AWinOnTheLastSecondIsNotTakenBackByTheClock) {
  MissionFixture fx;
  // The clock reads 0:02 at the start and 0:00 two seconds later, and would fail the mission at
  // three.
  fx.timer(1).CountDown = 3;
  fx.start_mission(1);
  fx.seconds(2.5);
  fx.play().DriftAmountForMission = 1000;
  // Half a second before the failing tick. The win must be taken in that gap, and the three
  // seconds that follow carry the clock past the tick.
  fx.put_car(fx.destination(1).position());
  fx.seconds(3);
  EXPECT_TRUE(fx.play().M_complete_Panel->active_self());
  EXPECT_FALSE(fx.play().M_failed_Panel->active_self());
  // Nothing was left on the clock, which still earns one star.
  EXPECT_EQ(fx.pref("StarM2", -1), 1);
}

TEST(MissionFlow, NoDriftSumCarriesOverIntoTheNextMission) {
  MissionFixture fx;
  // Points gathered before the start. Carried over, they would leave only 300 of the 1000 to earn.
  fx.play().DriftAmountForMission = 700;
  fx.start_mission(1);
  EXPECT_EQ(fx.play().DriftAmountForMission, 0);
  EXPECT_TRUE(fx.play().CalculateDriftForMissionBool);
}

TEST(MissionFlow, ResultsOutsideOneToThreeStarsShowNoPictureAndStoreNothing) {
  for (const int stars : {0, 4, -2}) {
    MissionFixture fx;
    fx.start_mission(1);
    fx.play().Mission_Completed_Fn(stars);
    EXPECT_TRUE(fx.play().M_complete_Panel->active_self());
    for (GameObject* s : fx.play().stars) EXPECT_FALSE(s->active_self()) << stars;
    EXPECT_EQ(fx.pref("StarM2", -1), -1);
    // The absent total counts as 100, so a result of 4 leaves 900 although no stars are stored for
    // it.
    EXPECT_EQ(fx.pref("DriftCount", -1), 100 + 200 * stars);
  }
}

TEST(MissionFlow, TheLastMissionAfterACompletionIsTheNextOneAndNineWrapsToZero) {
  // The number stored is the mission that follows, and 9 goes back to 0 because there is no
  // mission 10. The star key still counts from one: mission 9 writes StarM10.
  for (auto [mission, next] : {std::pair{1, 2}, std::pair{4, 5}, std::pair{9, 0}}) {
    MissionFixture fx;
    fx.begin_mission(mission);
    fx.play().Mission_Completed_Fn(2);
    EXPECT_EQ(fx.pref("LastMissionplayed", -1), next) << mission;
    EXPECT_EQ(fx.pref("StarM" + std::to_string(mission + 1), -1), 2);
  }
}

TEST(MissionFlow, ContinuePutsTheCarBesideTheZoneBehindTheBlackCover) {
  MissionFixture fx;
  fx.start_mission(1);
  fx.play().DriftAmountForMission = 2000;
  fx.reach_destination(1);
  canvas_handler& play = fx.play();
  // Panels, environment and flags change at once, but the car is moved only about 1.5 s later,
  // when the black screen already hides the jump.
  play.Continue();
  EXPECT_TRUE(play.blackScreen->active_self());
  EXPECT_FALSE(fx.environment(1).active_self());
  EXPECT_FALSE(play.M_complete_Panel->active_self());
  EXPECT_TRUE(play.GamePlay->active_self());
  EXPECT_TRUE(play.respawn_for_pausebtn->active_self());
  EXPECT_FALSE(canvas_handler::Mission_Completed_bool);
  fx.seconds(1.45);
  const Vec3 zone = fx.zone(1).position();
  // Still far from the zone at 1.45 s; a tenth of a second later the car must be beside it.
  EXPECT_GT(glm::length(play.Player->position() - zone), 30);
  fx.seconds(0.1);
  // Mission 1 sets the car down on the west side, a unit up, facing the zone.
  EXPECT_LT(glm::length(play.Player->position() - (zone + Vec3{-10, 1, 0})), 0.1f);
  // The car stands on the negative x side, so facing the zone means looking along positive x.
  EXPECT_GT(glm::dot(play.Player->forward(), Vec3{1, 0, 0}), 0.999f);
  EXPECT_TRUE(play.blackScreen->active_self());
  fx.seconds(1);
  EXPECT_FALSE(play.blackScreen->active_self());
  EXPECT_TRUE(fx.car().engine_running);
  // Free roam again: the zone takes the car once more.
  fx.put_car(zone);
  fx.seconds(2.1);
  EXPECT_TRUE(play.mission_Assign_panel->active_self());
}

TEST(MissionFlow, TheTrackMissionsBeginOnTheirTracksEntryPoint) {
  for (int mission : {6, 7, 8}) {
    MissionFixture fx;
    // Missions 6, 7 and 8 use start points 0, 1 and 2.
    const GameObject& entry = *fx.play().trackStartPoint[static_cast<std::size_t>(mission - 6)];
    fx.put_car(fx.zone(mission).position());
    fx.seconds(8.1);
    fx.play().Go();
    // Checked without stepping a frame: Go itself moves the car, two seconds before the
    // environment comes on, so the car is already in place when it does.
    EXPECT_LT(glm::length(fx.play().Player->position() - entry.position()), 0.5f) << mission;
    fx.seconds(2.05);
    EXPECT_TRUE(fx.environment(mission).active_self());
    fx.seconds(1.5);
    EXPECT_NE(text_of(fx.play().Timer_text_obj, 0), "00") << "the clock runs at the entry point";
  }
}

}  // namespace
}  // namespace dravoline

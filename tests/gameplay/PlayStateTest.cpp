// The play scene's state where its parts meet: a pause and a mission, a panel and the fuel, an
// ad and the keyboard, a respawn and a start zone, a track panel and its buttons.

#include <gtest/gtest.h>

#include "gameplay/PlayState.h"
#include "missions/fuel.h"
#include "platform/ads_sdk/AdNetworkSystem.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/FollowCamera.h"
#include "support/MissionFixture.h"

namespace dravoline {
namespace {

using test::GameFixture;
using test::MissionFixture;

fuel& tank(MissionFixture& fx) {
  return *fx.engine().find_object_of_type<fuel>();
}

bool following(MissionFixture& fx) {
  return fx.play().MainCamera->get_component<FollowCamera>()->enabled();
}

// No panel over another's buttons: at most one of the panels that take the screen is up.
int panels_up(canvas_handler& play) {
  int n = 0;
  for (GameObject* p : {play.mission_Assign_panel, play.M_complete_Panel, play.M_failed_Panel,
                        play.fuelEndPanel, play.Quit_Panel})
    n += p->active_self();
  return n;
}

TEST(PlayState, TheTableRefusesWhatItHasNoMoveForAndLogsIt) {
  using P = PlayPhase;
  EXPECT_TRUE(PlayState::allowed(P::roaming, P::zone_claimed));
  EXPECT_TRUE(PlayState::allowed(P::starting, P::running));
  EXPECT_FALSE(PlayState::allowed(P::running, P::roaming));  // only through a result
  EXPECT_FALSE(PlayState::allowed(P::result, P::running));
  EXPECT_FALSE(PlayState::allowed(P::track_panel, P::mission_panel));
  EXPECT_FALSE(PlayState::allowed(P::starting, P::starting));

  // Buttons and scheduled calls out of their place change nothing.
  MissionFixture fx;
  canvas_handler& play = fx.play();
  play.Go();
  play.GO_later();
  play.Continue();
  play.Go_track();
  play.later_off();
  play.Mission_Completed_Fn(3);
  EXPECT_EQ(play.state().phase, P::roaming);
  EXPECT_FALSE(canvas_handler::mission_continue);
  EXPECT_FALSE(play.M_complete_Panel->active_self());
  EXPECT_EQ(fx.pref("DriftCount", -1), -1);
  // A result can only leave for free roam, and says so when asked for more.
  fx.begin_mission(1);
  play.Mission_Failed_Fn();
  play.Mission_Assign_panel(2);
  EXPECT_TRUE(fx.logged("Play: no move from result to mission panel"));
  EXPECT_TRUE(play.M_failed_Panel->active_self());
  EXPECT_FALSE(play.mission_Assign_panel->active_self());
}

TEST(PlayState, ATrackPanelsNotNowRestoresTheCameraAndCallsOffAStartUnderWay) {
  // The wait group's "Not now" on the first panel.
  {
    MissionFixture fx;
    canvas_handler& play = fx.play();
    fx.put_car(fx.engine().find("2")->position());
    fx.seconds(2.1);
    ASSERT_TRUE(play.mission_Assign_panel->active_self());
    EXPECT_FALSE(following(fx));
    // Its wait group has a control from the start, and no stars of a mission.
    GameObject& groups = *play.mission_Assign_panel->child(0);
    EXPECT_TRUE(groups.child(0)->active_self());
    for (GameObject* s : play.stars_MAssign) EXPECT_FALSE(s->active_self());
    play.Abort();
    EXPECT_FALSE(play.mission_Assign_panel->active_self());
    EXPECT_TRUE(following(fx));
    EXPECT_TRUE(play.GamePlay->active_self());
  }
  // "Not now" in the 2 s after DRIFT: the car comes back beside the zone, the track never begins.
  {
    MissionFixture fx;
    canvas_handler& play = fx.play();
    const Vec3 zone = fx.engine().find("2")->position();
    fx.put_car(zone);
    fx.seconds(2.1 + 5.1);
    play.Go_track();
    fx.seconds(1);
    ASSERT_TRUE(play.ExittrackBtn->active_self());
    play.Abort();
    fx.seconds(2);
    EXPECT_FALSE(play.ExittrackBtn->active_self());
    EXPECT_FALSE(play.on_track());
    EXPECT_FALSE(play.trackStartPoint[1]->get_component<AudioSource>()->is_playing());
    EXPECT_FALSE(play.mission_Assign_panel->active_self());
    EXPECT_TRUE(following(fx));
    const float from_zone = glm::length(play.Player->position() - zone);
    EXPECT_GT(from_zone, 6);
    EXPECT_LT(from_zone, 14);
    fx.seconds(2);
    EXPECT_FALSE(play.mission_Assign_panel->active_self()) << "the car was put back in the zone";
  }
}

TEST(PlayState, ThePausesRespawnInAZonesTwoSecondsLetsTheClaimGo) {
  MissionFixture fx({{"LastMissionplayed", 1}});
  canvas_handler& play = fx.play();
  fx.put_car(fx.zone(1).position());
  fx.seconds(1);
  play.Pause_Resume();
  EXPECT_TRUE(play.respawn_for_pausebtn->active_self());
  play.respawn_for_Pause();
  fx.seconds(3);
  EXPECT_FALSE(play.mission_Assign_panel->active_self());
  EXPECT_FALSE(play.blackScreen->active_self());
  EXPECT_TRUE(fx.car().engine_running);
  EXPECT_EQ(play.state().phase, PlayPhase::roaming);
  // The zone takes the car again afterwards, and its mission starts its clock.
  fx.start_mission(1);
  ASSERT_TRUE(canvas_handler::mission_continue);
  Timer& timer = fx.timer(1);
  fx.put_car(timer.object().position());
  const int before = timer.CountDown;
  fx.seconds(2.5);
  EXPECT_LT(timer.CountDown, before);
}

TEST(PlayState, NoCarIsDrivableUnderAResultAndNoDrivingDisplayComesBackOverIt) {
  MissionFixture fx({{"LastMissionplayed", 1}});
  canvas_handler& play = fx.play();
  fx.start_mission(1);
  // A win while the game is paused: the resume keeps the result panel alone on screen.
  play.Pause_Resume();
  play.DriftAmountForMission = 2000;
  play.Mission_Completed_Fn(3);
  play.Pause_Resume();
  fx.frames(1);
  EXPECT_TRUE(play.M_complete_Panel->active_self());
  EXPECT_FALSE(play.GamePlay->active_self());
  EXPECT_FALSE(fx.car().engine_running);
  EXPECT_FALSE(fx.car().engine_starting());
  // The tank holds under the result: no fuel panel comes up over its buttons.
  tank(fx).count = 0;
  fx.seconds(3);
  EXPECT_FALSE(play.fuelEndPanel->active_self());
  EXPECT_EQ(panels_up(play), 1);
  play.Continue();
  // Back in free roam, once the car is set down, the empty tank shows, on its own.
  fx.seconds(2.4);
  EXPECT_FALSE(play.fuelEndPanel->active_self());
  fx.seconds(1.7);
  EXPECT_TRUE(play.fuelEndPanel->active_self());
  EXPECT_EQ(panels_up(play), 1);
}

TEST(PlayState, AfterTheWatersRespawnDuringAMissionTheCarWaitsUnderTheFailurePanel) {
  MissionFixture fx;
  canvas_handler& play = fx.play();
  fx.start_mission(1);
  fx.put_car({0, -7, -300});  // the harbour
  fx.seconds(1.5);
  EXPECT_TRUE(play.blackScreen->active_self());
  fx.seconds(4);  // set down beside a start zone, the cover gone
  EXPECT_FALSE(play.blackScreen->active_self());
  EXPECT_TRUE(play.M_failed_Panel->active_self());
  EXPECT_EQ(play.fail_reason_text->text, "Into the harbour");
  EXPECT_FALSE(play.GamePlay->active_self());
  EXPECT_FALSE(fx.car().engine_running);
  EXPECT_FALSE(fx.car().engine_starting());
  EXPECT_TRUE(following(fx));
  // In free roam the water's respawn gives the car back.
  play.Continue();
  EXPECT_EQ(play.fail_reason_text->text, "");
  fx.seconds(3);
  ASSERT_TRUE(fx.car().engine_running);
  fx.put_car({0, -7, -300});
  fx.seconds(5.5);
  EXPECT_FALSE(play.blackScreen->active_self());
  EXPECT_TRUE(fx.car().engine_running);
  EXPECT_TRUE(play.GamePlay->active_self());
}

TEST(PlayState, TheBackKeyOnTheQuitPanelOpenedFromThePauseGoesBackToThePause) {
  MissionFixture fx;
  canvas_handler& play = fx.play();
  play.Pause_Resume();
  play.Quit();
  ASSERT_TRUE(play.Quit_Panel->active_self());
  fx.engine().input().press_key("escape");
  fx.frames(1);
  EXPECT_FALSE(play.Quit_Panel->active_self());
  EXPECT_TRUE(play.Pause_Panel->active_self());
  EXPECT_EQ(fx.engine().time().time_scale(), 0);
  EXPECT_FALSE(play.GamePlay->active_self());
  // P does nothing over the quit panel; Esc again resumes from the pause panel.
  play.Quit();
  fx.engine().input().press_key("p");
  fx.frames(1);
  EXPECT_TRUE(play.Quit_Panel->active_self());
  fx.engine().input().press_key("escape");
  fx.frames(1);
  fx.engine().input().press_key("escape");
  fx.frames(1);
  EXPECT_FALSE(play.Pause_Panel->active_self());
  EXPECT_EQ(fx.engine().time().time_scale(), 1);
  EXPECT_TRUE(play.GamePlay->active_self());
}

TEST(PlayState, KeysDoNotReachTheGameUnderAFullScreenAd) {
  GameFixture fx({"ads.show_time_s=1000"});
  ASSERT_EQ(fx.run("wait 7\npress OnClick_Play\nwait 4\nexpect scene = GamePlay\nwait 5\n"),
            ScenarioRunner::kPassed)
      << fx.err();
  auto* net = ads_sdk::AdNetworkSystem::of(fx.engine());
  ASSERT_TRUE(net->active_overlay());
  canvas_handler& play = *canvas_handler::instance;
  Input& in = fx.engine().input();
  const Vec3 before = play.Player->position();
  in.set_axis("Vertical", 1);
  in.press_key("p");
  fx.seconds(2);
  EXPECT_FALSE(play.Pause_Panel->active_self());
  EXPECT_LT(glm::length(play.Player->position() - before), 0.5f);
  // Esc closes the ad and nothing else; then the keys are the game's again.
  in.press_key("escape");
  fx.frames(1);
  EXPECT_FALSE(net->active_overlay());
  EXPECT_FALSE(play.Quit_Panel->active_self());
  fx.seconds(2);
  EXPECT_GT(glm::length(play.Player->position() - before), 1);
  in.press_key("p");
  fx.frames(1);
  EXPECT_TRUE(play.Pause_Panel->active_self());
}

}  // namespace
}  // namespace dravoline

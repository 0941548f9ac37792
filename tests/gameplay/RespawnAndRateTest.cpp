// Respawns behind the black cover, the pause and quit panels around them, and the rate prompt
// after completed missions.

#include <gtest/gtest.h>

#include "support/MissionFixture.h"

namespace dravoline {
namespace {

using test::MissionFixture;

TEST(Respawn, ThePauseRespawnGoesBesideTheNearestZoneFacingIt) {
  struct Case {
    Vec3 car;     // where the car stands when the respawn is asked for
    int zone;     // the zone it must go to
    Vec3 offset;  // from that zone's respawn point
  };
  // Zones 2 (46, -138) and 5 (46, -46) are 46 m either side of (46, -92): the tie goes to 5.
  const Case cases[] = {{{140, 0.6f, -130}, 3, {0, 2, -10}},
                        {{46, 0.6f, -92}, 5, {10, 2, 0}},
                        {{-140, 0.6f, 130}, 8, {0, 2, 10}}};
  for (const Case& c : cases) {
    MissionFixture fx;
    canvas_handler& play = fx.play();
    fx.put_car(c.car);
    play.Pause_Resume();
    ASSERT_TRUE(play.respawn_for_pausebtn->active_in_hierarchy());
    play.respawn_for_Pause();
    EXPECT_FALSE(play.Pause_Panel->active_self());
    EXPECT_EQ(fx.engine().time().time_scale(), 1);
    EXPECT_TRUE(play.blackScreen->active_self());
    EXPECT_FALSE(fx.car().engine_running);
    // Pausing again before the move holds it back.
    fx.seconds(1);
    play.Pause_Resume();
    fx.seconds(5);
    EXPECT_LT(glm::length(play.Player->position() - c.car), 3) << c.zone;
    play.Pause_Resume();
    fx.seconds(0.55);
    const GameObject& point = *play.respawningPoint;
    EXPECT_EQ(point.name(), "MStartPoint" + std::to_string(c.zone + 1));
    EXPECT_LT(glm::length(point.position() - fx.zone(c.zone).position()), 1e-3f);
    EXPECT_LT(glm::length(play.Player->position() - (point.position() + c.offset)), 0.1f) << c.zone;
    EXPECT_GT(glm::dot(play.Player->forward(), -glm::normalize(c.offset * Vec3{1, 0, 1})), 0.999f);
    EXPECT_TRUE(play.blackScreen->active_self());
    fx.seconds(1.05);
    EXPECT_FALSE(play.blackScreen->active_self());
    EXPECT_TRUE(fx.car().engine_running || fx.car().engine_starting());
  }
}

TEST(Respawn, ContinueDuringARespawnMovesTheCarOnceBehindOneCover) {
  MissionFixture fx;
  fx.start_mission(1);
  canvas_handler& play = fx.play();
  play.Mission_Failed_Fn();
  fx.put_car({-46, 0, 0});  // nearest to zone 7
  // A respawn chain under way (as the water starts one) when the player continues.
  play.blackScreen->set_active(true);
  play.invoke("ChangePos", 1.0);
  play.Continue();
  int moves = 0;
  Vec3 last = play.Player->position();
  for (int f = 0; f < 240; ++f) {
    fx.frames(1);
    if (glm::length(play.Player->position() - last) > 2) ++moves;
    last = play.Player->position();
  }
  EXPECT_EQ(moves, 1);
  EXPECT_LT(glm::length(play.Player->position() - (fx.zone(1).position() + Vec3{-10, 1, 0})), 1);
  EXPECT_FALSE(play.blackScreen->active_self());
}

TEST(PausePanel, QuitThenNoGoesBackToThePausePanelStillPaused) {
  MissionFixture fx;
  canvas_handler& play = fx.play();
  play.Pause_Resume();
  play.Quit();
  EXPECT_TRUE(play.Quit_Panel->active_self());
  play.Quit();
  EXPECT_FALSE(play.Quit_Panel->active_self());
  EXPECT_TRUE(play.Pause_Panel->active_self());
  EXPECT_EQ(fx.engine().time().time_scale(), 0);
  EXPECT_FALSE(play.minimap->active_self());
  const Vec3 before = play.Player->position();
  fx.car().set_external_input({1, 0, 0, 0});
  fx.seconds(2);
  EXPECT_LT(glm::length(play.Player->position() - before), 1e-3f);
}

// Completes one run of `mission` as a destination would report it.
void complete(MissionFixture& fx, int mission) {
  fx.begin_mission(mission);
  fx.play().Mission_Completed_Fn(1);
  fx.play().Continue();
  fx.seconds(2.6);
}

TEST(RatePrompt, EveryFifthCompletionAsksUntilThePlayerDeclines) {
  MissionFixture fx;
  canvas_handler& play = fx.play();
  GameObject& prompt = *play.Rate_us_popup_panel;
  for (int k = 1; k <= 10; ++k) {
    complete(fx, 1);
    const bool asks = k == 5 || k == 10;
    EXPECT_EQ(prompt.active_self(), asks) << k;
    EXPECT_EQ(fx.pref("Game Won", -1), k % 5) << k;
    if (asks) {
      EXPECT_TRUE(prompt.child(0)->active_self());
      EXPECT_FALSE(prompt.child(1)->active_self());
      play.close_Rate_us_popup();
    }
  }
  EXPECT_EQ(fx.pref("Stop Popup", -1), -1);

  // Declined once: only a completed mission 8 offers the rating page, without its second
  // control, and "No thanks" is still there to decline with.
  play.Rate_us_popup_NoThanks();
  EXPECT_EQ(fx.pref("Stop Popup", -1), 1);
  for (int mission : {1, 4, 9}) {
    complete(fx, mission);
    EXPECT_FALSE(prompt.active_self()) << mission;
  }
  complete(fx, 8);
  ASSERT_TRUE(prompt.active_self());
  EXPECT_FALSE(prompt.child(0)->active_self());
  GameObject& page = *prompt.child(1);
  EXPECT_TRUE(page.active_self());
  EXPECT_FALSE(page.child(1)->active_self());
  GameObject* no_thanks = page.find_child("Rate_us_popup_NoThanks");
  ASSERT_NE(no_thanks, nullptr);
  EXPECT_TRUE(no_thanks->active_in_hierarchy());
  EXPECT_TRUE(no_thanks->active_in_hierarchy() && page.find_child("RateUs")->active_in_hierarchy());
  play.Rate_us_popup_NoThanks();
  EXPECT_EQ(fx.pref("Stop Popup", -1), 2);
  complete(fx, 8);
  EXPECT_FALSE(prompt.active_self());
}

TEST(RatePrompt, RatingOpensTheStorePageAndNeverAsksAgain) {
  MissionFixture fx({{"Game Won", 4}});
  canvas_handler& play = fx.play();
  complete(fx, 2);
  ASSERT_TRUE(play.Rate_us_popup_panel->active_self());
  play.Rate_us_popup_yes();
  EXPECT_TRUE(play.Rate_us_popup_panel->child(1)->active_self());
  play.RateUs();
  EXPECT_FALSE(play.Rate_us_popup_panel->active_self());
  EXPECT_EQ(fx.pref("Stop Popup", -1), 2);
  ASSERT_EQ(fx.engine().urls().opened().size(), 1u);
  EXPECT_EQ(fx.engine().urls().opened()[0],
            "https://play.google.com/store/apps/details?id=com.Plovix.Dravoline");
  for (int k = 0; k < 10; ++k) complete(fx, 8);
  EXPECT_FALSE(play.Rate_us_popup_panel->active_self());
}

}  // namespace
}  // namespace dravoline

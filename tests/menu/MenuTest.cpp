#include <gtest/gtest.h>

#include "ads/AdmobManager.h"
#include "menu/MainMenu_handler.h"
#include "platform/ads_sdk/RewardedVideo.h"
#include "platform/core/Camera.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/Image.h"
#include "support/GameFixture.h"

namespace dravoline {
namespace {

using test::GameFixture;

TEST(Menu, PlayWithoutAnInterstitialShowsTheLoadingPanelAtOnce) {
  GameFixture fx({"ads.fail_loads=true"});
  EXPECT_EQ(fx.run("wait 7\n"
                   "press OnClick_Play\n"
                   "expect active Laoding_panel\n"
                   "expect inactive loading_advert_panel\n"
                   "expect log allowSceneActivation True\n"
                   "frames 1\n"
                   "expect scene = GamePlay\n"),
            ScenarioRunner::kPassed)
      << fx.err();
}

TEST(Menu, RateUsOpensTheStorePageOnTheConfiguredHost) {
  GameFixture fx({"store.host=store.example.test"});
  ASSERT_EQ(fx.run("wait 7\npress Rate_us\n"), ScenarioRunner::kPassed) << fx.err();
  ASSERT_EQ(fx.engine().urls().opened().size(), 1u);
  EXPECT_EQ(fx.engine().urls().opened()[0],
            "https://store.example.test/store/apps/details?id=com.Plovix.Dravoline");
}

// Yaw of the orbiting rig in degrees, unwrapped by the caller.
float rig_yaw(GameFixture& fx) {
  return fx.engine().find("MainMenu_handler")->euler_angles().y;
}

TEST(Menu, TheViewOrbitsAtTheIdleStepWithNoFingerOrTwoAndFollowsOneMovingFinger) {
  struct Case {
    const char* touch;
    float step_per_frame;  // where x settles, degrees a frame
  };
  for (const Case& c : {Case{"touch none", 0.1f}, Case{"touch two", 0.1f},
                        Case{"touch moved 5", 10.0f}, Case{"touch moved -1", -5.0f}}) {
    GameFixture fx;
    ASSERT_EQ(fx.run(std::string(c.touch) + "\nwait 5\n"), ScenarioRunner::kPassed) << fx.err();
    const float before = rig_yaw(fx);
    fx.frames(1);
    EXPECT_NEAR(delta_angle(before, rig_yaw(fx)), c.step_per_frame, 0.02f) << c.touch;
    Camera* cam = fx.engine().find_with_tag("MainCamera")->get_component<Camera>();
    const bool finger = std::string(c.touch).find("moved") != std::string::npos;
    EXPECT_NEAR(cam->field_of_view, finger ? 50.0f : 60.0f, 0.5f) << c.touch;
  }
}

TEST(Menu, AStationaryFingerHoldsTheOrbitStep) {
  GameFixture fx;
  ASSERT_EQ(fx.run("touch moved 2\nwait 3\ntouch stationary 0\nwait 1\n"), ScenarioRunner::kPassed);
  const float before = rig_yaw(fx);
  fx.frames(1);
  EXPECT_NEAR(delta_angle(before, rig_yaw(fx)), 10.0f, 0.05f);
}

TEST(Menu, EachCompletedRewardedVideoCreditsOneVideoAndTheNextOneLoads) {
  GameFixture fx;
  // The watch button sits with the buy button of a locked car: car 4.
  ASSERT_EQ(fx.run("wait 7\n"
                   "press Next\npress Next\npress Next\npress Next\n"
                   "press WatchVideoAd\n"
                   "wait 5.5\n"
                   "expect pref TotalWatchedVideos = 36\n"
                   "wait 1.2\n"
                   "press WatchVideoAd\n"
                   "wait 5.5\n"
                   "expect pref TotalWatchedVideos = 37\n"),
            ScenarioRunner::kPassed)
      << fx.err();
  // One loaded at the start, one after the first video closed, and a third on its way.
  EXPECT_EQ(fx.log_count("HandleRewardBasedVideoLoaded event received"), 2);
  EXPECT_TRUE(AdmobManager::instance->rewardBasedVideo->is_loading());
}

TEST(Menu, ALockedCarShowsItsVideoProgressBar) {
  GameFixture fx;
  ASSERT_EQ(fx.run("wait 7\npress Next\npress Next\npress Next\npress Next\n"),
            ScenarioRunner::kPassed);
  EXPECT_FLOAT_EQ(MainMenu_handler::instance->VideosFillimg->fill_amount(), 35.0f / 40.0f);
  EXPECT_TRUE(MainMenu_handler::instance->VideosFillimg->object().active_in_hierarchy());
}

TEST(Menu, TheVisitRaisesTheVideoCountTo35WithoutLoweringIt) {
  for (auto [stored, expected] : {std::pair{-1, 35}, std::pair{20, 35}, std::pair{50, 50}}) {
    GameFixture fx;
    if (stored >= 0) fx.engine().prefs().set_int("TotalWatchedVideos", stored);
    fx.start();
    EXPECT_EQ(fx.engine().prefs().get_int("TotalWatchedVideos", 0), expected) << stored;
  }
}

}  // namespace
}  // namespace dravoline

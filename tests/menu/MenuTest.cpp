/*
 * Plays the menu scene through short text scripts that press buttons, wait, set preferences and
 * check panels, texts and stored values in order. A script that stops early returns something
 * other than kPassed, and the fixture's error text is then printed. The engine stays alive after a
 * script, so several tests go on to read the rig, the opened addresses or the ad overlay directly.
 * Between them they follow the road from the menu to the city, the car roster and its prices, the
 * rewarded video count, and full-screen ads that cover the game. Settings passed to the fixture
 * make ads fail or stay up, which keeps the timing predictable.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "ads/AdmobManager.h"
#include "menu/MainMenu_handler.h"
#include "platform/ads_sdk/AdNetworkSystem.h"
#include "platform/ads_sdk/RewardedVideo.h"
#include "platform/core/Camera.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/Image.h"
#include "support/GameFixture.h"

namespace dravoline {
namespace {

using test::GameFixture;

// With ad loads failing there is nothing to show before the city, so the advert panel must be
// skipped. No wait separates the press from the panel checks, and a single frame then completes
// the scene change.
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

// The setting replaces the host alone; the path and the application id stay as they are.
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

// Two fingers count as none: the orbit idles and the view stays wide. The step is not proportional
// to the finger's movement: -1 settles at -5, while 2 (in the next test) and 5 both settle at 10.
TEST(Menu, TheViewOrbitsAtTheIdleStepWithNoFingerOrTwoAndFollowsOneMovingFinger) {
  struct Case {
    const char* touch;
    float step_per_frame;  // where x settles, degrees a frame
  };
  for (const Case& c : {Case{"touch none", 0.1f}, Case{"touch two", 0.1f},
                        Case{"touch moved 5", 10.0f}, Case{"touch moved -1", -5.0f}}) {
    GameFixture fx;
    // The step and the field of view need time to settle, so the one-frame measurement comes after
    // 5 s.
    ASSERT_EQ(fx.run(std::string(c.touch) + "\nwait 5\n"), ScenarioRunner::kPassed) << fx.err();
    const float before = rig_yaw(fx);
    fx.frames(1);
    // delta_angle takes the short way round, so a frame that crosses from 359.95 to 0.05 counts as
    // 0.1 and not as -359.9.
    EXPECT_NEAR(delta_angle(before, rig_yaw(fx)), c.step_per_frame, 0.02f) << c.touch;
    Camera* cam = fx.engine().find_with_tag("MainCamera")->get_component<Camera>();
    const bool finger = std::string(c.touch).find("moved") != std::string::npos;
    EXPECT_NEAR(cam->field_of_view, finger ? 50.0f : 60.0f, 0.5f) << c.touch;
  }
}

// A finger that rests is not the same as no finger. After a second without movement the step is
// still 10, where lifting the finger would have let it fall back to the idle 0.1.
TEST(Menu, AStationaryFingerHoldsTheOrbitStep) {
  GameFixture fx;
  ASSERT_EQ(fx.run("touch moved 2\nwait 3\ntouch stationary 0\nwait 1\n"), ScenarioRunner::kPassed);
  const float before = rig_yaw(fx);
  fx.frames(1);
  EXPECT_NEAR(delta_angle(before, rig_yaw(fx)), 10.0f, 0.05f);
}

// The count starts at 35, the floor that a menu visit sets, so two finished videos give 36 and 37.
// Each 5.5 s wait covers a video being shown, and the 1.2 s between them gives the next one time
// to load. Pressing again without that pause could find no video ready.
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
  // The script ends right after the second video, without the 1.2 s that the second load was
  // given, so the third is still loading.
  EXPECT_TRUE(AdmobManager::instance->rewardBasedVideo->is_loading());
}

TEST(Menu, ALockedCarShowsItsVideoProgressBar) {
  GameFixture fx;
  ASSERT_EQ(fx.run("wait 7\npress Next\npress Next\npress Next\npress Next\n"),
            ScenarioRunner::kPassed);
  // Car 4 asks for 40 videos and the visit starts the count at 35, so the bar stands at 0.875.
  EXPECT_FLOAT_EQ(MainMenu_handler::instance->VideosFillimg->fill_amount(), 35.0f / 40.0f);
  EXPECT_TRUE(MainMenu_handler::instance->VideosFillimg->object().active_in_hierarchy());
}

// The result is the larger of the stored count and 35: 20 is raised, 50 is kept.
TEST(Menu, TheVisitRaisesTheVideoCountTo35WithoutLoweringIt) {
  for (auto [stored, expected] : {std::pair{-1, 35}, std::pair{20, 35}, std::pair{50, 50}}) {
    GameFixture fx;
    // Here -1 means that no key is stored, as on a first visit, and not a stored -1. The value has
    // to go in before start(), because the visit itself does the raising.
    if (stored >= 0) fx.engine().prefs().set_int("TotalWatchedVideos", stored);
    fx.start();
    EXPECT_EQ(fx.engine().prefs().get_int("TotalWatchedVideos", 0), expected) << stored;
  }
}

// The roster runs from cars0 to cars9, so 10 is the first number past its end. The script goes 0,
// 1, 0, then wraps back to 9 and forward to 0, and the stored number stays untouched through the
// browsing and the drive to the city.
TEST(Menu, AStoredCarOutsideTheRosterShowsCarZeroAndIsNotWrittenBack) {
  for (int stored : {10, 12, -1, 1000000}) {
    GameFixture fx;
    fx.engine().prefs().set_int("PlayerNo", stored);
    const std::string n = std::to_string(stored);
    EXPECT_EQ(fx.run("wait 7\n"
                     "expect active cars0\n"
                     "expect text Price_text = free\n"
                     "expect active selected_badge\n"  // car 0 is the one the city drives
                     "press Next\nexpect active cars1\n"
                     "expect inactive selected_badge\n"
                     "press Previous\npress Previous\nexpect active cars9\n"
                     "press Next\n"
                     "expect pref PlayerNo = " +
                     n +
                     "\n"
                     "press OnClick_Play\nwait 4\nexpect scene = GamePlay\n"
                     "expect pref PlayerNo = " +
                     n + "\n"),
              ScenarioRunner::kPassed)
        << stored << "\n"
        << fx.err();
  }
  // Select stores the car on show, and only that.
  GameFixture fx;
  // Selecting on car 0 replaces the bad 12 with 0. Moving on to car 1 hides the badge until select
  // is pressed there, which shows that browsing alone chooses nothing.
  fx.engine().prefs().set_int("PlayerNo", 12);
  EXPECT_EQ(fx.run("wait 7\npress car_select_button\nexpect pref PlayerNo = 0\n"
                   "press Next\nexpect inactive selected_badge\n"
                   "press car_select_button\nexpect active selected_badge\n"
                   "expect pref PlayerNo = 1\n"),
            ScenarioRunner::kPassed)
      << fx.err();
}

// Reward adds one to the video count, as the next test shows with 35 becoming 36. At the largest
// int that addition would overflow, and a wrapped negative count would lose the player's progress,
// so the value has to stay where it is. The cash, stored at the same limit, has to be shown
// unchanged too.
TEST(Menu, CountsAddedToStopAtTheLimitInsteadOfWrapping) {
  const std::string max = std::to_string(std::numeric_limits<int>::max());
  GameFixture fx;
  EXPECT_EQ(fx.run("set-pref TotalWatchedVideos int " + max +
                   "\n"
                   "set-pref DriftCount int " +
                   max +
                   "\n"
                   "wait 7\n"
                   "call MainMenu_handler Reward\n"
                   "expect pref TotalWatchedVideos = " +
                   max +
                   "\n"
                   "press Next\npress Next\npress Next\npress Next\npress Next\n"
                   "expect text Price_text = Owned\n"
                   "expect text Cash_text = " +
                   max + "\n"),
            ScenarioRunner::kPassed)
      << fx.err();
}

// Storing car 4 opens the menu on it without pressing Next. The reward has to refresh the text of
// the car already on show, and the purchase takes exactly 10000, leaving 0, and swaps the video
// offer for the select button.
TEST(Menu, TheVideoProgressIsFilledWhenShownAndAfterAPurchaseOrAReward) {
  GameFixture fx;
  ASSERT_EQ(fx.run("set-pref PlayerNo int 4\n"
                   "set-pref DriftCount int 10000\n"
                   "wait 7\n"
                   "expect text VideosToWatch = Watch 40 videos to unlock\n"
                   "expect text VideosWatched = 35/40\n"
                   "call MainMenu_handler Reward\n"
                   "expect text VideosWatched = 36/40\n"
                   "press buy_button\n"
                   "expect text Price_text = Owned\n"
                   "expect text Cash_text = 0\n"
                   "expect inactive video_unlock\n"
                   "expect active car_select_button\n"),
            ScenarioRunner::kPassed)
      << fx.err();
}

// There is no opening wait, so the call arrives before the city has begun to load in the
// background. Play must then start the load itself or remember the request, or the scene would
// never change. Failing ads keep an interstitial out of the way.
TEST(Menu, PlayBeforeTheBackgroundLoadStartedStillReachesTheCity) {
  GameFixture fx({"ads.fail_loads=true"});
  EXPECT_EQ(fx.run("call MainMenu_handler OnClick_Play\n"
                   "wait 1\n"
                   "expect scene = GamePlay\n"),
            ScenarioRunner::kPassed)
      << fx.err();
}

// Nobody closes an ad in these runs unless the test does: as in the window, an ad waits for a
// person.
TEST(Menu, TheInterstitialBeforeTheCityStaysUpUntilAPersonClosesIt) {
  GameFixture fx({"ads.show_time_s=1000"});
  // The 4 s wait reaches the city with the ad still up, and the 5 s after it give the play scene
  // time to make its own ad request, which must not replace the ad on screen.
  ASSERT_EQ(fx.run("wait 7\npress OnClick_Play\nwait 4\nexpect scene = GamePlay\nwait 5\n"),
            ScenarioRunner::kPassed)
      << fx.err();
  auto* net = ads_sdk::AdNetworkSystem::of(fx.engine());
  // This has to be an ASSERT, because the next line reads through the overlay.
  ASSERT_TRUE(net->active_overlay()) << "the play scene's new request took it off screen";
  EXPECT_EQ(net->active_overlay()->format, ads_sdk::ActiveOverlay::Format::interstitial);
  EXPECT_FALSE(fx.logged("HandleInterstitialClosed event received"));
  EXPECT_TRUE(net->close_overlay());
  fx.frames(1);
  EXPECT_FALSE(net->active_overlay());
  // Exactly one event: closing must not be reported again by the play scene's handlers.
  EXPECT_EQ(fx.log_count("HandleInterstitialClosed event received"), 1);
}

// The first escape belongs to the ad alone. Closing the video after half a second earns nothing,
// so the count stays at 35. The second escape opens the quit panel, which proves the key works in
// the menu once the ad has gone.
TEST(Menu, EscapeClosesAFullScreenAdAndNeverReachesTheGameUnderIt) {
  GameFixture fx({"ads.show_time_s=1000"});
  ASSERT_EQ(fx.run("wait 7\n"
                   "press Next\npress Next\npress Next\npress Next\n"
                   "press WatchVideoAd\n"
                   "wait 0.5\n"
                   "key escape\n"
                   "frames 2\n"
                   "expect inactive Quit_panel\n"
                   "expect active MainMenu_Panel\n"
                   "expect timescale = 1\n"
                   "expect log HandleRewardBasedVideoClosed event received\n"
                   "expect pref TotalWatchedVideos = 35\n"
                   "key escape\n"
                   "frames 1\n"
                   "expect active Quit_panel\n"),
            ScenarioRunner::kPassed)
      << fx.err();
  EXPECT_FALSE(ads_sdk::AdNetworkSystem::of(fx.engine())->active_overlay());
}

TEST(Menu, TheAdTestPanelOpensOnlyWithItsSetting) {
  {
    // The braces end this fixture before the next is built, since the game keeps shared state such
    // as AdmobManager::instance.
    GameFixture fx;
    EXPECT_EQ(fx.run("wait 7\nexpect inactive AdmobTestCall\nkey f9\nframes 2\n"
                     "expect inactive AdmobTestCall\n"),
              ScenarioRunner::kPassed)
        << fx.err();
  }
  // With the setting on, the panel starts open and f9 toggles it: once to hide it, once more to
  // bring it back.
  GameFixture fx({"ads.test_panel=true"});
  EXPECT_EQ(
      fx.run("wait 7\nexpect active AdmobTestCall\nkey f9\nframes 2\n"
             "expect inactive AdmobTestCall\nkey f9\nframes 2\nexpect active AdmobTestCall\n"),
      ScenarioRunner::kPassed)
      << fx.err();
}

}  // namespace
}  // namespace dravoline

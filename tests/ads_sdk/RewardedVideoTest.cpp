/*
 * Plays a rewarded video and checks that the reward comes once, at the end of the video, and
 * before the closing event. SetUp connects the handlers of one video to the shared log; each test
 * then loads, pumps, shows and pumps again. Playing to the end and closing are separate: headless
 * mode does both at 6, while otherwise the video stays up until it is closed.
 */
#include <optional>

#include <ostream>

#include "ads_sdk/AdsSdkTest.h"

namespace dravoline::ads_sdk {
namespace {

using Events = std::vector<std::string>;

class RewardedVideoTest : public AdsSdkTest {
 protected:
  void SetUp() override {
    video = net.rewarded_video();
    video->events.on_loaded = note("loaded");
    video->events.on_failed_to_load = note_failure();
    video->events.on_opening = note("opening");
    video->events.on_started = note("started");
    video->events.on_rewarded = [this](const std::string& type, double amount) {
      // The cast drops the decimals, so an amount of 3 is logged as "3" and not "3.000000".
      events.push_back("rewarded " + type + " " + std::to_string(static_cast<int>(amount)));
    };
    video->events.on_closed = note("closed");
    video->events.on_leaving_application = note("left");
  }

  std::shared_ptr<RewardedVideo> video;
};

struct WatchCase {
  const char* name;
  bool headless;
  // Empty when nobody closes the video.
  std::optional<double> person_closes_at;
  Events events;
  bool watched_to_end;
};

void PrintTo(const WatchCase& c, std::ostream* os) {
  *os << c.name;
}

// The base fixture is already a GoogleTest test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class WatchingTheVideo : public RewardedVideoTest,
                         public ::testing::WithParamInterface<WatchCase> {};

// Loaded at 1, shown at 1; the video is 5 s long, so it reaches its end at 6.
TEST_P(WatchingTheVideo, RewardsOnlyAVideoPlayedToItsEndAndAlwaysBeforeClosing) {
  const auto& c = GetParam();
  AdsConfig config;
  config.headless = c.headless;
  config.reward_type = "coins";
  config.reward_amount = 3;
  // Set before the load, so that the load, the show and the reward all run under the case's
  // settings.
  net.set_config(config);
  video->load({}, "video");
  pump_at(1);
  video->show();
  EXPECT_FALSE(video->is_loaded()) << "showing uses the video up";
  ASSERT_TRUE(net.active_overlay());
  EXPECT_EQ(net.active_overlay()->format, ActiveOverlay::Format::rewarded_video);
  EXPECT_EQ(net.active_overlay()->ends_at, 6);

  // Steps of 0.5 are exact in a double, so comparing t with the closing time using == is reliable.
  for (double t = 1.5; t <= 12; t += 0.5) {
    // Closes before the pump at the same time, so a close at 5.5 comes ahead of the end at 6 and
    // earns nothing.
    if (c.person_closes_at && t == *c.person_closes_at) net.close_overlay();
    pump_at(t);
  }
  EXPECT_EQ(take_events(), c.events);
  EXPECT_EQ(video->watched_to_end(), c.watched_to_end);
  EXPECT_FALSE(net.active_overlay());
  video->show();  // needs a new load
  pump_at(13);
  EXPECT_TRUE(take_events().empty());
}

// Closing at 3 or 5.5 falls before the end at 6 and gives no reward, headless or not. Closing at 8
// gives it, because the reward was already delivered at 6.
INSTANTIATE_TEST_SUITE_P(
    Ads, WatchingTheVideo,
    ::testing::Values(
        WatchCase{"headless_plays_to_end",
                  true,
                  std::nullopt,
                  {"loaded", "opening", "started", "rewarded coins 3", "closed"},
                  true},
        WatchCase{
            "person_closes_early", false, 3.0, {"loaded", "opening", "started", "closed"}, false},
        WatchCase{"headless_closed_early_too",
                  true,
                  5.5,
                  {"loaded", "opening", "started", "closed"},
                  false},
        WatchCase{"person_closes_after_end",
                  false,
                  8.0,
                  {"loaded", "opening", "started", "rewarded coins 3", "closed"},
                  true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RewardedVideoTest, OnDesktopTheRewardArrivesAtTheEndAndTheVideoStaysUntilClosed) {
  AdsConfig config;
  config.headless = false;
  net.set_config(config);
  video->load({}, "video");
  pump_at(1);
  video->show();
  pump_at(6);
  // The default reward is one "Reward". No closed event follows, since nobody has closed the
  // video.
  EXPECT_EQ(take_events(), (Events{"loaded", "opening", "started", "rewarded Reward 1"}));
  ASSERT_TRUE(net.active_overlay());
  EXPECT_TRUE(net.active_overlay()->watched_to_end);
}

TEST_F(RewardedVideoTest, TheClosedHandlerCanLoadTheNextVideo) {
  // Replaces the handler from SetUp, so it has to log the closing itself.
  video->events.on_closed = [this] {
    events.push_back("closed");
    // Loads the same object from inside its own closing. The state of the finished show must be
    // settled before the handler runs, or it would overwrite the new load.
    video->load({}, "next");
  };
  video->load({}, "video");
  pump_at(1);
  video->show();
  pump_at(6);  // rewarded and closed; the next load ends at 7
  EXPECT_FALSE(video->is_loaded());
  pump_at(7);
  EXPECT_TRUE(video->is_loaded());
  EXPECT_EQ(video->unit_id(), "next");
  EXPECT_EQ(take_events(),
            (Events{"loaded", "opening", "started", "rewarded Reward 1", "closed", "loaded"}));
}

}  // namespace
}  // namespace dravoline::ads_sdk

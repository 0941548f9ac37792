/*
 * Puts an AdOverlay between pointer input and a fake UI, on a running engine and ad network, and
 * checks which layer gets each press, move and release. An ad under a press claims it and
 * otherwise the press goes to the UI; the release then belongs to the layer that took the press,
 * wherever the pointer is by then. Ad events come back through callbacks that bump counters, and
 * the tests step a frame before reading them. The countdown texts and progress are also checked on
 * their own, with times set by hand.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "desktop/AdOverlay.h"
#include "platform/ads_sdk/AdNetworkSystem.h"
#include "platform/core/Engine.h"

namespace dravoline {
namespace {

using ads_sdk::ActiveOverlay;

// The game's UI under the ads: a button covers x < 100.
class FakeUi : public PointerTarget {
 public:
  bool pointer_down(int pointer, Vec2 at) override {
    // A press outside the button is neither recorded nor claimed, and the false lets the caller
    // treat it as a touch of the game.
    if (at.x >= 100) return false;
    downs.push_back(pointer);
    return true;
  }
  void pointer_up(int pointer, Vec2) override { ups.push_back(pointer); }
  void pointer_moved(int pointer, Vec2) override { moves.push_back(pointer); }
  void mouse_moved(Vec2 at) override { mouse = at; }
  std::vector<int> downs, ups, moves;
  Vec2 mouse{0, 0};
};

// A windowed run's network: loads finish in the next frame and full-screen ads wait for a person.
class AdOverlayTest : public testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60;
  Engine e;
  ads_sdk::AdNetwork* net = nullptr;
  FakeUi ui;
  // Takes e and the address of ui, so both are declared above it: they are built before it and
  // destroyed after it.
  AdOverlay ads{e, &ui};
  int opened = 0, closed = 0, left_app = 0;

  void SetUp() override {
    ads_sdk::AdsConfig c;
    c.headless = false;
    c.load_delay_s = 0;
    c.show_time_s = 5;
    // The system must be added before of() looks it up on the next line.
    e.add_system<ads_sdk::AdNetworkSystem>(e, c);
    net = ads_sdk::AdNetworkSystem::of(e);
    ads.set_window_size(1280, 720);
  }
  void step(double seconds = kFrame) {
    // The small margin keeps rounding in the running sum from adding a frame, so step() runs
    // exactly one and step(2.5) runs 150.
    for (double t = 0; t < seconds - 1e-9; t += kFrame) e.frame(kFrame);
  }
  // The callbacks are set before load and show so that no event is missed. The first step lets the
  // load finish and the second lets the shown ad come up.
  std::shared_ptr<ads_sdk::InterstitialAd> show_interstitial() {
    auto ad = net->create_interstitial("test-interstitial");
    ad->events.on_opening = [this] { ++opened; };
    ad->events.on_closed = [this] { ++closed; };
    ad->events.on_leaving_application = [this] { ++left_app; };
    ad->load({});
    step();
    ad->show();
    step();
    return ad;
  }
  Vec2 centre(const Rect& r) const { return {r.x + r.w / 2, r.y + r.h / 2}; }
};

TEST_F(AdOverlayTest, AFullScreenAdTakesEveryPointerAndClosesOnlyFromItsCloseButton) {
  auto ad = show_interstitial();
  ASSERT_TRUE(ads.full_screen_up());
  // The size must match the one given in SetUp, or the points taken from this layout would miss
  // the card and the close button.
  const auto l = AdOverlay::full_screen_layout(1280, 720);

  EXPECT_TRUE(ads.pointer_down(0, {50, 50}));  // over the game's button, under the ad
  ads.pointer_up(0, {50, 50});
  EXPECT_TRUE(ui.downs.empty());
  EXPECT_TRUE(ui.ups.empty());

  EXPECT_TRUE(ads.pointer_down(1, centre(l.card)));  // the ad itself: the advertiser opens
  ads.pointer_up(1, centre(l.card));
  step();
  EXPECT_EQ(left_app, 1);
  EXPECT_TRUE(ads.full_screen_up());

  // A click needs press and release on the same part. This one ends on the card, so it neither
  // closes the ad nor opens the advertiser a second time.
  EXPECT_TRUE(ads.pointer_down(1, centre(l.close)));  // pressed, then slid off
  ads.pointer_up(1, centre(l.card));
  step();
  EXPECT_TRUE(ads.full_screen_up());
  EXPECT_EQ(left_app, 1);

  ads.mouse_moved({50, 50});
  // The UI is sent a position far off screen instead of no call at all. The fake's mouse starts at
  // 0, so only a real call can bring it below -1000.
  EXPECT_LT(ui.mouse.x, -1000);  // nothing under the ad lights up

  EXPECT_TRUE(ads.pointer_down(PointerTarget::kMouse, centre(l.close)));
  ads.pointer_up(PointerTarget::kMouse, centre(l.close));
  // The ad is down as soon as the button is released. The closed event is read after one more
  // frame.
  EXPECT_FALSE(ads.full_screen_up());
  step();
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(ui.downs.empty());
}

TEST_F(AdOverlayTest, ABannerTakesThePointersOnItAndTheRestGoOnBelow) {
  auto banner = net->create_banner("test-banner", ads_sdk::AdSize::standard_banner(),
                                   ads_sdk::AdPosition::top_left);
  banner->events.on_opening = [this] { ++opened; };
  banner->load({});
  step();
  ASSERT_EQ(ads.banners().size(), 1u);
  const ads_sdk::PixelRect r = ads.banners()[0].rect;  // 320 × 50 at the top left, over the button
  ASSERT_EQ(r, (ads_sdk::PixelRect{0, 0, 320, 50}));

  EXPECT_TRUE(ads.pointer_down(0, {50, 20}));
  // The release is at another point than the press, but still inside the banner, so it counts as a
  // click.
  ads.pointer_up(0, {60, 25});
  step();
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(ui.downs.empty());

  EXPECT_TRUE(ads.pointer_down(0, {50, 20}));  // slid off the banner: no click
  ads.pointer_up(0, {50, 200});
  step();
  EXPECT_EQ(opened, 1);

  EXPECT_TRUE(ads.pointer_down(2, {50, 200}));  // the button below the banner
  ads.pointer_moved(2, {55, 200});
  ads.pointer_up(2, {55, 200});
  EXPECT_EQ(ui.downs, std::vector<int>{2});
  EXPECT_EQ(ui.moves, std::vector<int>{2});
  EXPECT_EQ(ui.ups, std::vector<int>{2});
  EXPECT_FALSE(ads.pointer_down(3, {600, 400}));  // nothing there: a touch of the game's

  banner->hide();
  // No frame is stepped after hide(), so hiding must free the area at once.
  EXPECT_TRUE(ads.pointer_down(4, {50, 20}));  // a hidden banner leaves the button free
  EXPECT_EQ(ui.downs, (std::vector<int>{2, 4}));
}

// The press went to the UI before the ad was up, so the release must go there too. Otherwise the
// button would stay held, with its pointer 0 never lifted.
TEST_F(AdOverlayTest, APointerHeldBelowWhenAnAdComesUpIsStillReleasedThere) {
  EXPECT_TRUE(ads.pointer_down(0, {50, 50}));
  auto ad = show_interstitial();
  ads.pointer_up(0, {50, 50});
  EXPECT_EQ(ui.ups, std::vector<int>{0});
  EXPECT_TRUE(ads.full_screen_up());
}

TEST_F(AdOverlayTest, ARewardedVideoCountsDownAndStaysUpWithItsRewardUntilClosed) {
  double reward = 0;
  auto video = net->rewarded_video();
  video->events.on_rewarded = [&](const std::string&, double amount) { reward = amount; };
  video->events.on_closed = [this] { ++closed; };
  video->load({}, "test-rewarded");
  step();
  video->show();
  step();
  auto ad = ads.full_screen();
  ASSERT_TRUE(ad);
  EXPECT_EQ(ad->format, ActiveOverlay::Format::rewarded_video);
  EXPECT_EQ(AdOverlay::reward_caption(*ad, net->now()), "Reward in 5 s");

  step(2.5);
  // 2.5 s are left and the caption rounds up to 3. The progress margin of 0.02 is 0.1 s of the 5 s
  // video, enough for the frames spent on showing it.
  EXPECT_EQ(AdOverlay::reward_caption(*ads.full_screen(), net->now()), "Reward in 3 s");
  EXPECT_NEAR(AdOverlay::progress(*ads.full_screen(), net->now()), 0.5, 0.02);

  // 5.5 s have now passed, more than the 5 s length. The video must be marked as watched and the
  // reward given, yet it stays on screen.
  step(3);
  ad = ads.full_screen();
  ASSERT_TRUE(ad) << "a person closes it";
  EXPECT_TRUE(ad->watched_to_end);
  EXPECT_GT(reward, 0);
  EXPECT_FLOAT_EQ(AdOverlay::progress(*ad, net->now()), 1);
  // rfind with a start of 0 can match only at the beginning, so this tests the prefix.
  EXPECT_EQ(AdOverlay::reward_caption(*ad, net->now()).rfind("Reward earned", 0), 0u);

  const auto l = AdOverlay::full_screen_layout(1280, 720);
  ads.pointer_down(0, centre(l.close));
  ads.pointer_up(0, centre(l.close));
  step();
  EXPECT_FALSE(ads.full_screen_up());
  EXPECT_EQ(closed, 1);
}

struct CountdownCase {
  double opened_at, ends_at, now;
  bool watched;
  const char* caption;
  float progress;
};

class RewardCountdown : public testing::TestWithParam<CountdownCase> {};

TEST_P(RewardCountdown, ShowsTheWholeSecondsLeft) {
  const CountdownCase& c = GetParam();
  ActiveOverlay ad{ActiveOverlay::Format::rewarded_video, "u", c.opened_at, c.ends_at, c.watched};
  EXPECT_EQ(AdOverlay::reward_caption(ad, c.now), c.caption);
  EXPECT_NEAR(AdOverlay::progress(ad, c.now), c.progress, 1e-4);
}

// The caption rounds the time left up: at 10.2, 4.8 s are left and it shows 5; at 14.01, 0.99 s
// shows as 1. Progress is time passed over length, 4.01 / 5 = 0.802, and stops at 1. A length of
// zero gives 0 instead of 0 / 0. The earned text follows the watched flag, not the clock: at 15
// without the flag it still counts 0 s.
INSTANTIATE_TEST_SUITE_P(
    Cases, RewardCountdown,
    testing::Values(
        CountdownCase{10, 15, 10, false, "Reward in 5 s", 0},
        CountdownCase{10, 15, 10.2, false, "Reward in 5 s", 0.04f},
        CountdownCase{10, 15, 14.01, false, "Reward in 1 s", 0.802f},
        CountdownCase{10, 15, 15, false, "Reward in 0 s", 1},  // the reward is on its way
        CountdownCase{10, 10, 10, false, "Reward in 0 s", 0},  // a video of no length
        CountdownCase{10, 15, 16, true, "Reward earned: close the video to collect it", 1}));

}  // namespace
}  // namespace dravoline

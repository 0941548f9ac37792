/*
 * Follows an interstitial from load to show to close and checks which events reach the game, and
 * when. With the default settings a load takes 1 s and a headless show 5 s, and the expected times
 * in the tests are sums of these. Calls change the state at once, while their events wait for the
 * next pump, so the tests check the overlay directly and the log after pumping. The later tests
 * let the game destroy, drop or replace an ad while it is loading, on screen or closing.
 */
#include <cmath>
#include <memory>

#include "ads_sdk/AdsSdkTest.h"

namespace dravoline::ads_sdk {
namespace {

using Events = std::vector<std::string>;

class InterstitialAdTest : public AdsSdkTest {
 protected:
  // Connects every event to the log before any load, so an event that should not have come shows
  // up as an extra entry.
  std::shared_ptr<InterstitialAd> make(const std::string& unit = "inter") {
    auto ad = net.create_interstitial(unit);
    ad->events.on_loaded = note("loaded");
    ad->events.on_failed_to_load = note_failure();
    ad->events.on_opening = note("opening");
    ad->events.on_closed = note("closed");
    ad->events.on_leaving_application = note("left");
    return ad;
  }
};

TEST_F(InterstitialAdTest, ShowsOnlyOnceLoadedAndClosesItselfWhenHeadless) {
  auto ad = make();
  ad->show();  // nothing loaded, nothing loading
  pump_at(3);
  EXPECT_FALSE(net.active_overlay());
  EXPECT_TRUE(take_events().empty());

  ad->load({});
  pump_at(4);
  EXPECT_EQ(take_events(), Events{"loaded"});
  EXPECT_FALSE(net.active_overlay()) << "the show before the load is not remembered";
  ad->show();
  auto overlay = net.active_overlay();
  ASSERT_TRUE(overlay);
  EXPECT_EQ(overlay->format, ActiveOverlay::Format::interstitial);
  EXPECT_EQ(overlay->unit_id, "inter");
  // Shown at 4 with a show time of 5, so it ends at 9.
  EXPECT_EQ(overlay->ends_at, 9);
  EXPECT_FALSE(ad->is_loaded()) << "showing uses the ad up";

  // The overlay is already up; this pump only delivers the opening that show queued.
  pump_at(4.1);
  EXPECT_EQ(take_events(), Events{"opening"});
  pump_at(8.9);
  EXPECT_TRUE(net.active_overlay());
  // The end time itself counts as over: the ad is still up at 8.9 and gone at exactly 9.
  pump_at(9);
  EXPECT_EQ(take_events(), Events{"closed"});
  EXPECT_FALSE(net.active_overlay());

  ad->show();  // used up
  pump_at(20);
  EXPECT_FALSE(net.active_overlay());
  EXPECT_TRUE(take_events().empty());
}

TEST_F(InterstitialAdTest, OnDesktopItWaitsForAPersonToClose) {
  AdsConfig config;
  config.headless = false;
  net.set_config(config);
  auto ad = make();
  ad->load({});
  pump_at(1);
  ad->show();
  // Without headless there is no end time, so even the pump at 60 leaves the ad up.
  EXPECT_TRUE(std::isinf(net.active_overlay()->ends_at));
  pump_at(60);
  EXPECT_TRUE(net.click_overlay());
  pump_at(61);
  EXPECT_TRUE(net.active_overlay()) << "a click leaves the app but keeps the ad up";
  EXPECT_TRUE(net.close_overlay());
  // Closing clears the overlay at once, so a second close finds nothing and returns false. The
  // closed event still waits for the pump at 62.
  EXPECT_FALSE(net.active_overlay());
  EXPECT_FALSE(net.close_overlay());
  pump_at(62);
  EXPECT_EQ(take_events(), (Events{"loaded", "opening", "left", "closed"}));
}

TEST_F(InterstitialAdTest, AShowAskedForDuringTheLoadHappensWhenItSucceeds) {
  auto ad = make();
  ad->load({});
  ad->show();
  EXPECT_TRUE(ad->show_when_loaded());
  EXPECT_FALSE(net.active_overlay());
  // The load ends in this pump and the remembered show happens right away, but its opening is left
  // for the next pump.
  pump_at(1);
  EXPECT_EQ(take_events(), Events{"loaded"});
  ASSERT_TRUE(net.active_overlay());
  pump_at(1.1);
  EXPECT_EQ(take_events(), Events{"opening"});
  // The show began at 1, when the load ended, not when show was called, so it ends at 6.
  pump_at(6);
  EXPECT_EQ(take_events(), Events{"closed"});

  // A failed load drops the wish: the next load does not show by itself.
  AdsConfig failing;
  failing.fail_loads = true;
  net.set_config(failing);
  // This load starts at 6 and fails at 7. The one after it starts at 7 and succeeds at 8, where an
  // ad that still remembered the show would put up an overlay.
  ad->load({});
  ad->show();
  pump_at(7);
  net.set_config({});
  ad->load({});
  pump_at(8);
  EXPECT_EQ(take_events(), (Events{"failed: No fill", "loaded"}));
  EXPECT_FALSE(net.active_overlay());
  EXPECT_TRUE(ad->is_loaded());
}

TEST_F(InterstitialAdTest, DestroyCancelsEverythingStillToCome) {
  auto pending = make("a");
  pending->load({});
  pending->show();
  pending->destroy();

  auto shown = make("b");
  shown->load({});
  pump_at(1);
  shown->show();
  // The queued opening is dropped with the ad, yet the closing still arrives later, because it
  // reports the end of something that was on screen.
  shown->destroy();  // before its opening was delivered
  EXPECT_TRUE(net.active_overlay()) << "an ad on screen stays up";

  auto dropped = make("c");
  dropped->load({});
  dropped.reset();  // no destroy: the network only watches its ads

  pump_at(1.5);
  // The show of b began at 1 and ended at 6, so this one late pump closes it.
  pump_at(100);
  EXPECT_EQ(take_events(), (Events{"loaded", "closed"}))
      << "b's load, before it was destroyed, and the end of its show";
  EXPECT_FALSE(net.active_overlay());
  EXPECT_FALSE(pending->is_loaded());
  pending->load({});
  pump_at(200);
  EXPECT_TRUE(take_events().empty()) << "a destroyed ad cannot be loaded again";
}

TEST_F(InterstitialAdTest, AnAdOnScreenStaysUntilAPersonClosesItWhenTheGameLetsGoOfIt) {
  AdsConfig config;
  config.headless = false;
  net.set_config(config);
  // The second round goes on with the same network and clock, so times are taken from net.now()
  // instead of being fixed.
  for (bool dropped : {false, true}) {
    auto ad = make();
    ad->load({});
    pump_at(net.now() + 1);
    ad->show();
    // Pumping at the current time delivers queued events without moving the clock.
    pump_at(net.now());
    EXPECT_EQ(take_events(), (Events{"loaded", "opening"}));
    ad->destroy();
    // With the last reference gone, the network itself must keep what the click and close events
    // need.
    if (dropped) ad.reset();
    pump_at(net.now() + 60);
    ASSERT_TRUE(net.active_overlay()) << dropped;
    EXPECT_TRUE(net.click_overlay());
    pump_at(net.now());
    EXPECT_EQ(take_events(), Events{"left"}) << dropped;
    EXPECT_TRUE(net.close_overlay());
    pump_at(net.now());
    EXPECT_FALSE(net.active_overlay());
    EXPECT_EQ(take_events(), Events{"closed"}) << dropped;
    pump_at(net.now() + 60);
    EXPECT_TRUE(take_events().empty());
  }
}

TEST_F(InterstitialAdTest, TheClosedHandlerCanReplaceTheAdThatIsClosing) {
  // The game's ad service requests the next interstitial when one closes, destroying the old one.
  std::shared_ptr<InterstitialAd> current;
  // The handler calls request again, so it needs a name that can be captured. Everything is
  // captured by reference, which works because these locals live through every pump below.
  std::function<void()> request = [&] {
    if (current) current->destroy();
    current = make();
    // The label lives in the handler, which destroy() drops while the handler runs.
    current->events.on_closed = [&, label = std::string("closed, and the next one requested")] {
      // This destroys the ad whose handler is running, and the next line still reads the label
      // from that handler. The network must therefore keep a running handler alive until it
      // returns. The label is too long for the usual in-place string storage, so a memory checker
      // would notice a late read.
      request();
      events.push_back(label);
    };
    current->load({});
  };
  request();
  pump_at(1);
  // Keeps the old ad alive so that it can be compared and inspected after it is replaced.
  auto first = current;
  current->show();
  pump_at(6);
  EXPECT_NE(current, first);
  EXPECT_TRUE(first->is_destroyed());
  // The new load began when the first ad closed at 6, so it is still under way here and ends at 7.
  pump_at(6.5);
  EXPECT_FALSE(current->is_loaded());
  pump_at(7);
  EXPECT_TRUE(current->is_loaded());
  EXPECT_EQ(take_events(),
            (Events{"loaded", "opening", "closed, and the next one requested", "loaded"}));
}

TEST_F(InterstitialAdTest, OnlyOneFullScreenAdIsUpAtATime) {
  auto video = net.rewarded_video();
  video->load({}, "video");
  auto ad = make();
  ad->load({});
  ad->show();  // waits for its load
  // Both loads end in this pump, and the waiting interstitial takes the screen before the video is
  // asked to show.
  pump_at(1);
  ASSERT_TRUE(net.active_overlay());
  video->show();
  EXPECT_EQ(net.active_overlay()->format, ActiveOverlay::Format::interstitial);
  EXPECT_TRUE(video->is_loaded()) << "a refused show keeps the video";
}

}  // namespace
}  // namespace dravoline::ads_sdk

/*
 * Tests the ad service against the ad network that runs inside the game fixture. AdsTest starts
 * the game and picks up the service's singleton; the tests then make requests, let game time pass
 * where a load has to finish, and check the service's ad objects, the network's visible banners or
 * the log. FailingAdsTest repeats the setup with loads set to fail.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ads/AdmobManager.h"
#include "platform/ads_sdk/AdNetworkSystem.h"
#include "support/GameFixture.h"

namespace dravoline {
namespace {

using ads_sdk::AdPosition;
using ads_sdk::AdSize;
using test::GameFixture;

// The garage holds the service; these tests start there and drive the service directly.
struct AdsTest : ::testing::Test {
  // Overrides go into the fixture's constructor, so they are in place before the game starts. The
  // singleton is read only after the start and one frame.
  explicit AdsTest(std::vector<std::string> overrides = {}) : fx(std::move(overrides)) {
    fx.start();
    fx.frames(1);
    ads = AdmobManager::instance;
  }
  ads_sdk::AdNetwork& net() { return *ads_sdk::AdNetworkSystem::of(fx.engine()); }
  GameFixture fx;
  AdmobManager* ads = nullptr;
};

TEST_F(AdsTest, TheFirstServiceSurvivesSceneLoadsAndLaterCopiesDestroyThemselves) {
  ASSERT_NE(ads, nullptr);
  GameObject& first = ads->object();
  // Loading the garage again brings in its own service, which must give way to the instance
  // already running.
  fx.engine().load_scene("Garage");
  fx.frames(2);
  EXPECT_EQ(AdmobManager::instance, ads);
  EXPECT_EQ(fx.engine().find_objects_of_type<AdmobManager>().size(), 1u);
  EXPECT_TRUE(first.active_in_hierarchy());
  // A copy made by hand in the running scene also gives way.
  GameObject& extra = fx.engine().create("AdmobManager");
  extra.add_component<AdmobManager>();
  // The frame lets the copy remove itself before the services are counted.
  fx.frames(1);
  EXPECT_EQ(AdmobManager::instance, ads);
  EXPECT_EQ(fx.engine().find_objects_of_type<AdmobManager>().size(), 1u);
}

TEST_F(AdsTest, ABannerRequestedHiddenStaysInvisibleUntilShown) {
  ads->RequestBanner(AdSize::medium_rectangle(), AdPosition::top_left, true);
  fx.seconds(2);
  // Loading is confirmed first, so that the banner is invisible because it was requested hidden
  // and not because it is still on its way.
  ASSERT_TRUE(ads->bannerView->is_loaded());
  EXPECT_FALSE(ads->bannerView->is_visible());
  ads->ShowBannerAd();
  EXPECT_TRUE(ads->bannerView->is_visible());
  ads->HideBannerAd();
  EXPECT_FALSE(ads->bannerView->is_visible());
  EXPECT_EQ(net().visible_banners(1280, 720).size(), 0u);
}

TEST_F(AdsTest, ASecondInterstitialRequestDiscardsTheFirstEvenWhenLoaded) {
  ads->RequestInterstitial(false);
  EXPECT_FALSE(ads->IsInterstitialReady());
  fx.seconds(1.5);
  // Keeps a handle to the loaded ad, since the next request replaces the service's member and the
  // old ad is still examined.
  auto first = ads->interstitial;
  ASSERT_TRUE(ads->IsInterstitialReady());
  ads->RequestInterstitial(false);
  EXPECT_TRUE(first->is_destroyed());
  EXPECT_NE(ads->interstitial, first);
  // Readiness follows the replacement, which has to load from the start again.
  EXPECT_FALSE(ads->IsInterstitialReady());
  fx.seconds(1.5);
  EXPECT_TRUE(ads->IsInterstitialReady());
}

TEST_F(AdsTest, SettingsDrivenBannerUsesTheSizeAndPosition) {
  ads->bannerAdsize = BannerAdSizes::IABMediumRectangle_300x250;
  ads->bannerAdPosition = AdPosition::bottom;
  ads->RequestBanner();
  fx.seconds(1.5);
  auto shown = net().visible_banners(1280, 720);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].rect.width, 300);
  EXPECT_EQ(shown[0].rect.height, 250);
  // The lower edge must meet the bottom of the 720-high screen, which puts the top of this banner
  // at y 470.
  EXPECT_EQ(shown[0].rect.y + shown[0].rect.height, 720);
}

TEST_F(AdsTest, LargeBannerAsksForItsOwnSizeAndUnknownSizesMakeNoView) {
  ads->bannerAdsize = BannerAdSizes::LargeBanner_320x100;
  ads->RequestBanner();
  auto large = ads->bannerView;
  EXPECT_EQ(large->size(), AdSize::custom(320, 100));
  // The cast forces in a value without a mapping; the request must then leave the current banner
  // alone and log once.
  ads->bannerAdsize = static_cast<BannerAdSizes>(9);
  ads->RequestBanner();
  EXPECT_EQ(ads->bannerView, large);
  EXPECT_FALSE(large->is_destroyed());
  EXPECT_EQ(fx.log_count("Banner size 9 has no mapping"), 1);
}

TEST_F(AdsTest, CustomSizeBannerTruncatesAndUsesTheGameBannerId) {
  ads->testAds = true;
  // Fractions are cut off, not rounded: 70.9 by 50.6 becomes 70 by 50. The test flag is on to show
  // that this overload keeps the game's own identifier regardless.
  ads->RequestBanner(Vec2{70.9f, 50.6f}, Vec2{10.7f, 20.2f});
  const auto& b = *ads->bannerView;
  EXPECT_EQ(b.size(), AdSize::custom(70, 50));
  EXPECT_EQ(b.custom_x(), 10);
  EXPECT_EQ(b.custom_y(), 20);
  EXPECT_EQ(b.unit_id(), "dravoline-banner");
}

TEST_F(AdsTest, TestAdsUseTheNetworksTestIdentifiers) {
  ads->testAds = true;
  ads->RequestBanner(AdSize::standard_banner(), AdPosition::top, false);
  ads->RequestInterstitial(false);
  ads->RequestRewardedVideo();
  EXPECT_EQ(ads->bannerView->unit_id(), "test-banner");
  EXPECT_EQ(ads->interstitial->unit_id(), "test-interstitial");
  EXPECT_EQ(ads->rewardBasedVideo->unit_id(), "test-rewarded");
  // The flag is read at each request, so the next interstitial already carries the game's
  // identifier.
  ads->testAds = false;
  ads->RequestInterstitial(false);
  EXPECT_EQ(ads->interstitial->unit_id(), "dravoline-interstitial");
}

TEST_F(AdsTest, ShowingARewardedVideoThatIsNotLoadedSaysSo) {
  // The garage asks for one at its start; start from a fresh, unloaded video.
  ads->rewardBasedVideo = nullptr;
  // A null video must be treated like an unloaded one, with a log line instead of a show.
  ads->ShowRewardBasedVideo();
  EXPECT_TRUE(fx.logged("Reward based video ad is not ready yet"));
}

// The setting is active from the start, so the requests the garage makes by itself fail as well.
struct FailingAdsTest : AdsTest {
  FailingAdsTest() : AdsTest({"ads.fail_loads=true"}) {}
};

TEST_F(FailingAdsTest, AFailedLoadWritesItsLineWithTheMessage) {
  ads->RequestInterstitial(false);
  fx.seconds(1.5);
  EXPECT_FALSE(ads->IsInterstitialReady());
  // One line, the text and the network's message together; the garage's own request was
  // discarded by this one before it finished.
  const auto& lines = fx.engine().log().lines();
  // Whole lines are compared, so a message split over two lines or written twice fails the count.
  EXPECT_EQ(std::count(lines.begin(), lines.end(),
                       "HandleInterstitialFailedToLoad event received with message: No fill"),
            1);
  // This test requests only an interstitial, so these two lines come from the garage's own banner
  // and rewarded video requests.
  EXPECT_TRUE(fx.logged("HandleFailedToReceiveAd event received with message: No fill"));
  EXPECT_TRUE(fx.logged("HandleRewardBasedVideoFailedToLoad event received with message: No fill"));
}

}  // namespace
}  // namespace dravoline

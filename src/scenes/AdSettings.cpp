/*
 * Copies the ad identifiers and the test switch from the settings into the ad service, while the
 * banner's size, its bottom position and its loading at start are fixed here.
 */
#include "scenes/AdSettings.h"

#include "ads/AdmobManager.h"
#include "platform/core/Settings.h"

namespace dravoline {

void fill_ad_settings(AdmobManager& ads, const Settings& settings) {
  ads.ANDROID_AppId = settings.get_string("ads.app_id");
  ads.ANDROID_BannerId = settings.get_string("ads.banner_id");
  ads.ANDROID_InterstitialId = settings.get_string("ads.interstitial_id");
  ads.ANDROID_RewardedId = settings.get_string("ads.rewarded_id");
  ads.testAds = settings.get_bool("ads.test_ads");
  ads.bannerAdsize = BannerAdSizes::SmartBanner;
  ads.bannerAdPosition = ads_sdk::AdPosition::bottom;
  ads.loadBannerInStart = true;
}

}  // namespace dravoline

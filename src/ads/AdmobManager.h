#pragma once
// The game's one ad service: interstitials at the ad breaks, a banner around the mission and track
// panels, and rewarded videos in the garage. The first copy created serves the whole run and
// survives scene loads; later copies destroy themselves.

#include <functional>
#include <memory>
#include <string>

#include "ads/BannerAdSizes.h"
#include "platform/ads_sdk/AdPosition.h"
#include "platform/ads_sdk/AdSize.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace dravoline {

namespace ads_sdk {
class AdNetwork;
class BannerView;
class InterstitialAd;
class RewardedVideo;
}  // namespace ads_sdk

class AdmobManager : public Component {
 public:
  // Identifiers with the ad network; the scene fills them from the settings.
  std::string ANDROID_AppId;
  std::string ANDROID_BannerId;
  std::string ANDROID_InterstitialId;
  std::string ANDROID_RewardedId;
  std::string IOS_AppId;
  std::string IOS_BannerId;
  std::string IOS_InterstitialId;
  std::string IOS_RewardedId;
  BannerAdSizes bannerAdsize = BannerAdSizes::SmartBanner;
  ads_sdk::AdPosition bannerAdPosition = ads_sdk::AdPosition::bottom;
  bool loadBannerInStart = true;
  bool testAds = false;

  static AdmobManager* instance;

  std::shared_ptr<ads_sdk::BannerView> bannerView;
  std::shared_ptr<ads_sdk::InterstitialAd> interstitial;
  std::shared_ptr<ads_sdk::RewardedVideo> rewardBasedVideo;

  // Listeners of our own for the rewarded video (the garage credits a watched video and loads
  // the next one). Each is called on the main thread from the network's event delivery.
  std::function<void()> on_reward_earned;
  std::function<void()> on_rewarded_video_closed;

  void RequestBanner(ads_sdk::AdSize size, ads_sdk::AdPosition position, bool Hide);
  void RequestBanner();
  void RequestBanner(Vec2 custom_BannerSize, Vec2 custom_BannerPos);
  void ShowBannerAd();
  void HideBannerAd();
  void DestroyBannerAd();
  void RequestInterstitial(bool showInstantly);
  bool IsInterstitialReady() const;
  void ShowInterstitial();
  void RequestRewardedVideo();
  void ShowRewardBasedVideo();
  void RegisterRewardEvents();

  // Event handlers: each writes its line to the log.
  void HandleAdLoaded();
  void HandleAdFailedToLoad(const std::string& message);
  void HandleAdOpened();
  void HandleAdClosed();
  void HandleAdLeftApplication();
  void HandleInterstitialLoaded();
  void HandleInterstitialFailedToLoad(const std::string& message);
  void HandleInterstitialOpened();
  void HandleInterstitialClosed();
  void HandleInterstitialLeftApplication();
  void HandleRewardBasedVideoLoaded();
  void HandleRewardBasedVideoFailedToLoad(const std::string& message);
  void HandleRewardBasedVideoOpened();
  void HandleRewardBasedVideoStarted();
  void HandleRewardBasedVideoRewarded(const std::string& type, double amount);
  void HandleRewardBasedVideoClosed();
  void HandleRewardBasedVideoLeftApplication();

  void on_create() override;
  void start() override;
  void on_destroy() override;
  std::span<const Operation> operations() const override;

  // The SDK size that the settings-driven request uses for a size setting; false when the
  // setting has no mapping.
  static bool sdk_size(BannerAdSizes size, ads_sdk::AdSize& out);

 private:
  ads_sdk::AdNetwork& network();
  const std::string& banner_unit() const;
  void install_banner(std::shared_ptr<ads_sdk::BannerView> view);
  void ShowBannerOp() { ShowBannerAd(); }
  void HideBannerOp() { HideBannerAd(); }
  void DestroyBannerOp() { DestroyBannerAd(); }
  void ShowInterstitialOp() { ShowInterstitial(); }
  void RequestBannerOp() { RequestBanner(); }
  void RequestInterstitialOp() { RequestInterstitial(false); }
  void RequestRewardedVideoOp() { RequestRewardedVideo(); }
  void ShowRewardBasedVideoOp() { ShowRewardBasedVideo(); }
};

}  // namespace dravoline

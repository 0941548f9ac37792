/*
 * Connects the game to the ad network: calls from the game become requests for ads, and the
 * network's events come back as log lines, plus two listener calls for the rewarded video.
 * on_create claims the static instance, start initialises the network before anything is requested
 * from it, and on_destroy gives the claim up. Banners and interstitials are made afresh for each
 * request, with the previous one destroyed first, whereas the rewarded video is a single object of
 * the network that is loaded again. The testAds flag switches the identifiers to the network's
 * test ones in start and in the settings-driven requests.
 */
#include "ads/AdmobManager.h"

#include <array>

#include "platform/ads_sdk/AdNetworkSystem.h"
#include "platform/core/Engine.h"

namespace dravoline {

using ads_sdk::AdPosition;
using ads_sdk::AdRequest;
using ads_sdk::AdSize;

// Null until the first on_create and again after that copy's on_destroy, so callers check it
// before use.
AdmobManager* AdmobManager::instance = nullptr;

ads_sdk::AdNetwork& AdmobManager::network() {
  // The game always runs with the network system; a missing one is a wiring fault of the app.
  return *ads_sdk::AdNetworkSystem::of(engine());
}

void AdmobManager::on_create() {
  // A later copy destroys its whole object, not just this component, and leaves the first copy's
  // claim untouched.
  if (instance && instance != this) {
    engine().destroy(object());
    return;
  }
  instance = this;
  engine().dont_destroy_on_load(object());
}

void AdmobManager::on_destroy() {
  // A rejected copy also comes through here. Without this check it would clear the pointer to the
  // copy still in service and cut off every caller.
  if (instance != this) return;
  instance = nullptr;
  if (bannerView) bannerView->destroy();
  if (interstitial) interstitial->destroy();
  // The rewarded video is the network's and outlives the service; its handlers hold this.
  if (rewardBasedVideo) rewardBasedVideo->events = {};
}

void AdmobManager::start() {
  // Keeps a rejected copy from initialising the network a second time or taking over the rewarded
  // video's handlers.
  if (instance != this) return;
  auto& net = network();
  // Initialisation comes before the rewarded video is fetched and before the first banner is
  // requested.
  net.initialize(testAds ? net.config().test_app_id : ANDROID_AppId);
  rewardBasedVideo = net.rewarded_video();
  RegisterRewardEvents();
  if (loadBannerInStart) RequestBanner();
}

// Needs rewardBasedVideo to be set, as it is dereferenced unchecked. The whole handler set is
// assigned at once, so calling this again replaces the handlers and never doubles them.
void AdmobManager::RegisterRewardEvents() {
  rewardBasedVideo->events = {
      .on_loaded = [this] { HandleRewardBasedVideoLoaded(); },
      .on_failed_to_load = [this](const std::string& m) { HandleRewardBasedVideoFailedToLoad(m); },
      .on_opening = [this] { HandleRewardBasedVideoOpened(); },
      .on_started = [this] { HandleRewardBasedVideoStarted(); },
      .on_rewarded = [this](const std::string& t,
                            double a) { HandleRewardBasedVideoRewarded(t, a); },
      .on_closed = [this] { HandleRewardBasedVideoClosed(); },
      .on_leaving_application = [this] { HandleRewardBasedVideoLeftApplication(); },
  };
}

// --- banners ----------------------------------------------------------------------------------

const std::string& AdmobManager::banner_unit() const {
  // network() is not const, so this const method looks the system up itself. The result is a
  // reference to a stored string, not a copy.
  auto* net = ads_sdk::AdNetworkSystem::of(engine());
  return testAds ? net->config().test_banner_id : ANDROID_BannerId;
}

// Takes over a new view, wires its events and starts loading. The callers destroy the previous
// view first, because the assignment here only drops this service's reference to it.
void AdmobManager::install_banner(std::shared_ptr<ads_sdk::BannerView> view) {
  bannerView = std::move(view);
  bannerView->events = {
      .on_loaded = [this] { HandleAdLoaded(); },
      .on_failed_to_load = [this](const std::string& m) { HandleAdFailedToLoad(m); },
      .on_opening = [this] { HandleAdOpened(); },
      .on_closed = [this] { HandleAdClosed(); },
      .on_leaving_application = [this] { HandleAdLeftApplication(); },
  };
  // Loading starts only once the handlers are in place, so an event raised during the call already
  // finds them.
  bannerView->load(AdRequest{});
}

void AdmobManager::RequestBanner(AdSize size, AdPosition position, bool Hide) {
  if (bannerView) bannerView->destroy();
  install_banner(network().create_banner(banner_unit(), size, position));
  // The banner is still loaded when Hide is set; it is only kept out of sight until ShowBannerAd.
  if (Hide) bannerView->hide();
}

// Writes out only when it returns true, so a caller must not use the size after a false.
bool AdmobManager::sdk_size(BannerAdSizes size, AdSize& out) {
  switch (size) {
    case BannerAdSizes::StandardBanner_320x50:
      out = AdSize::standard_banner();
      return true;
    // The network has no large banner of its own; the size the setting names is asked for.
    case BannerAdSizes::LargeBanner_320x100:
      out = AdSize::custom(320, 100);
      return true;
    case BannerAdSizes::IABMediumRectangle_300x250:
      out = AdSize::medium_rectangle();
      return true;
    case BannerAdSizes::IABBanner_468x60:
      out = AdSize::iab_banner();
      return true;
    case BannerAdSizes::Leaderboard_728x90:
      out = AdSize::leaderboard();
      return true;
    case BannerAdSizes::SmartBanner:
      out = AdSize::smart_banner();
      return true;
  }
  // Reached by a number outside the enumeration, such as 6 cast from a setting.
  return false;
}

void AdmobManager::RequestBanner() {
  AdSize size;
  // The size is settled before the other overload runs, since that one begins by destroying the
  // current banner.
  if (!sdk_size(bannerAdsize, size)) {
    // The current banner, if any, stays as it is.
    engine().log().write("Banner size " + std::to_string(static_cast<int>(bannerAdsize)) +
                         " has no mapping; no banner requested");
    return;
  }
  RequestBanner(size, bannerAdPosition, false);
}

void AdmobManager::RequestBanner(Vec2 custom_BannerSize, Vec2 custom_BannerPos) {
  if (bannerView) bannerView->destroy();
  // The casts cut fractions off toward zero: a size of 320.9 by 50.5 asks for 320 by 50.
  install_banner(network().create_banner(ANDROID_BannerId, static_cast<int>(custom_BannerSize.x),
                                         static_cast<int>(custom_BannerSize.y),
                                         static_cast<int>(custom_BannerPos.x),
                                         static_cast<int>(custom_BannerPos.y)));
}

void AdmobManager::ShowBannerAd() {
  // Does nothing before the first banner request, as do hiding and destroying.
  if (bannerView) bannerView->show();
}
void AdmobManager::HideBannerAd() {
  if (bannerView) bannerView->hide();
}
void AdmobManager::DestroyBannerAd() {
  if (bannerView) bannerView->destroy();
}

// --- interstitials and rewarded videos ------------------------------------------------------------

void AdmobManager::RequestInterstitial(bool showInstantly) {
  // Only one interstitial is held at a time, so a new request gives up an earlier one even if it
  // was loaded and not yet shown.
  if (interstitial) interstitial->destroy();
  auto& net = network();
  interstitial =
      net.create_interstitial(testAds ? net.config().test_interstitial_id : ANDROID_InterstitialId);
  interstitial->events = {
      .on_loaded = [this] { HandleInterstitialLoaded(); },
      .on_failed_to_load = [this](const std::string& m) { HandleInterstitialFailedToLoad(m); },
      .on_opening = [this] { HandleInterstitialOpened(); },
      .on_closed = [this] { HandleInterstitialClosed(); },
      .on_leaving_application = [this] { HandleInterstitialLeftApplication(); },
  };
  interstitial->load(AdRequest{});
  if (showInstantly) interstitial->show();
}

// False both before any request and while the requested ad is still loading.
bool AdmobManager::IsInterstitialReady() const {
  return interstitial && interstitial->is_loaded();
}

void AdmobManager::ShowInterstitial() {
  // An ad that is not ready is skipped without a word, so an ad break simply passes.
  // ShowRewardBasedVideo writes a log line in the same case.
  if (IsInterstitialReady()) interstitial->show();
}

void AdmobManager::RequestRewardedVideo() {
  // start normally sets this pointer; the check covers a request that comes before it.
  if (!rewardBasedVideo) rewardBasedVideo = network().rewarded_video();
  auto& net = network();
  // The unit identifier goes with each load, because the video object is shared and not created
  // for one unit.
  rewardBasedVideo->load(AdRequest{}, testAds ? net.config().test_rewarded_id : ANDROID_RewardedId);
}

void AdmobManager::ShowRewardBasedVideo() {
  if (rewardBasedVideo && rewardBasedVideo->is_loaded())
    rewardBasedVideo->show();
  else
    engine().log().write("Reward based video ad is not ready yet");
}

// --- event lines ------------------------------------------------------------------------------------

void AdmobManager::HandleAdLoaded() {
  engine().log().write("HandleAdLoaded event received");
}
void AdmobManager::HandleAdFailedToLoad(const std::string& message) {
  // The logged name differs from the method's, so search the log for HandleFailedToReceiveAd.
  engine().log().write("HandleFailedToReceiveAd event received with message: " + message);
}
void AdmobManager::HandleAdOpened() {
  engine().log().write("HandleAdOpened event received");
}
void AdmobManager::HandleAdClosed() {
  engine().log().write("HandleAdClosed event received");
}
void AdmobManager::HandleAdLeftApplication() {
  engine().log().write("HandleAdLeftApplication event received");
}
void AdmobManager::HandleInterstitialLoaded() {
  engine().log().write("HandleInterstitialLoaded event received");
}
void AdmobManager::HandleInterstitialFailedToLoad(const std::string& message) {
  engine().log().write("HandleInterstitialFailedToLoad event received with message: " + message);
}
void AdmobManager::HandleInterstitialOpened() {
  engine().log().write("HandleInterstitialOpened event received");
}
void AdmobManager::HandleInterstitialClosed() {
  engine().log().write("HandleInterstitialClosed event received");
}
void AdmobManager::HandleInterstitialLeftApplication() {
  engine().log().write("HandleInterstitialLeftApplication event received");
}
void AdmobManager::HandleRewardBasedVideoLoaded() {
  engine().log().write("HandleRewardBasedVideoLoaded event received");
}
void AdmobManager::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
  engine().log().write("HandleRewardBasedVideoFailedToLoad event received with message: " +
                       message);
}
void AdmobManager::HandleRewardBasedVideoOpened() {
  engine().log().write("HandleRewardBasedVideoOpened event received");
}
void AdmobManager::HandleRewardBasedVideoStarted() {
  engine().log().write("HandleRewardBasedVideoStarted event received");
}
// The type and amount are ignored, so a reward of 10 counts the same as a reward of 1. The
// listener is copied before the call so that it may replace or clear on_reward_earned while it
// runs without destroying the function being executed.
void AdmobManager::HandleRewardBasedVideoRewarded(const std::string& /*type*/, double /*amount*/) {
  // No line for the reward; the garage, if it listens, credits one watched video.
  if (auto listener = on_reward_earned) listener();
}
void AdmobManager::HandleRewardBasedVideoClosed() {
  engine().log().write("HandleRewardBasedVideoClosed event received");
  // Called on every close, whether or not a reward came first. It is copied for the same reason as
  // the reward listener.
  if (auto listener = on_rewarded_video_closed) listener();
}
void AdmobManager::HandleRewardBasedVideoLeftApplication() {
  engine().log().write("HandleRewardBasedVideoLeftApplication event received");
}

// Lists the operations that can be called by name. They go through wrappers without arguments,
// which also settle the overloads: RequestBanner here is the settings-driven one, and
// RequestInterstitial loads without showing.
std::span<const Operation> AdmobManager::operations() const {
  // Static because the returned span only points at the array; a plain local would be gone once
  // the method returned.
  static constexpr std::array ops{
      op<&AdmobManager::ShowBannerOp>("ShowBannerAd"),
      op<&AdmobManager::HideBannerOp>("HideBannerAd"),
      op<&AdmobManager::DestroyBannerOp>("DestroyBannerAd"),
      op<&AdmobManager::RequestBannerOp>("RequestBanner"),
      op<&AdmobManager::RequestInterstitialOp>("RequestInterstitial"),
      op<&AdmobManager::ShowInterstitialOp>("ShowInterstitial"),
      op<&AdmobManager::RequestRewardedVideoOp>("RequestRewardedVideo"),
      op<&AdmobManager::ShowRewardBasedVideoOp>("ShowRewardBasedVideo"),
  };
  return ops;
}

}  // namespace dravoline

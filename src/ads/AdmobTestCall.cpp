/*
 * Forwards each button of a test panel to the ad service through AdmobManager::instance, looked up
 * anew on every press. With no service present the ad buttons do nothing. Loading and showing are
 * separate presses, and the outcome of a load is seen in the log lines that the service writes.
 */
#include "ads/AdmobTestCall.h"

#include <array>

#include "ads/AdmobManager.h"
#include "platform/core/Engine.h"

namespace dravoline {

void AdmobTestCall::LoadInterstitial() {
  // False means load only; showing is left to the ShowInterstitial button.
  if (AdmobManager::instance) AdmobManager::instance->RequestInterstitial(false);
}
void AdmobTestCall::ShowInterstitial() {
  if (AdmobManager::instance && AdmobManager::instance->IsInterstitialReady())
    AdmobManager::instance->ShowInterstitial();
}
void AdmobTestCall::LoadBanner() {
  // The overload without arguments takes size and position from the service's settings and
  // replaces the current banner.
  if (AdmobManager::instance) AdmobManager::instance->RequestBanner();
}
void AdmobTestCall::ShowBanner() {
  if (AdmobManager::instance) AdmobManager::instance->ShowBannerAd();
}
void AdmobTestCall::HideBanner() {
  if (AdmobManager::instance) AdmobManager::instance->HideBannerAd();
}
void AdmobTestCall::DestroyBanner() {
  if (AdmobManager::instance) AdmobManager::instance->DestroyBannerAd();
}
void AdmobTestCall::LoadRewardedBasedVideo() {
  if (AdmobManager::instance) AdmobManager::instance->RequestRewardedVideo();
}
void AdmobTestCall::ShowRewardedVideo() {
  if (AdmobManager::instance) AdmobManager::instance->ShowRewardBasedVideo();
}
void AdmobTestCall::SceneLoad() {
  // Needs no ad service, hence no check of the instance.
  engine().load_scene(sceneToLoad);
}

std::span<const Operation> AdmobTestCall::operations() const {
  // Static because the returned span refers to this array after the call.
  static constexpr std::array ops{
      op<&AdmobTestCall::LoadInterstitial>("LoadInterstitial"),
      op<&AdmobTestCall::ShowInterstitial>("ShowInterstitial"),
      op<&AdmobTestCall::LoadBanner>("LoadBanner"),
      op<&AdmobTestCall::ShowBanner>("ShowBanner"),
      op<&AdmobTestCall::HideBanner>("HideBanner"),
      op<&AdmobTestCall::DestroyBanner>("DestroyBanner"),
      op<&AdmobTestCall::LoadRewardedBasedVideo>("LoadRewardedBasedVideo"),
      op<&AdmobTestCall::ShowRewardedVideo>("ShowRewardedVideo"),
      op<&AdmobTestCall::SceneLoad>("SceneLoad"),
  };
  return ops;
}

}  // namespace dravoline

#pragma once
// A developer's panel of buttons that exercises the ad service one operation at a time.

#include <string>

#include "platform/core/Component.h"
#include "progress/SceneNames.h"

namespace dravoline {

class AdmobTestCall : public Component {
 public:
  std::string sceneToLoad{progress::kGamePlayScene};

  void LoadInterstitial();
  void ShowInterstitial();
  void LoadBanner();
  void ShowBanner();
  void HideBanner();
  void DestroyBanner();
  void LoadRewardedBasedVideo();
  void ShowRewardedVideo();
  void SceneLoad();

  std::span<const Operation> operations() const override;
};

}  // namespace dravoline

#pragma once
// The ad network stand-in: one per run. It hands out banners, interstitials and the shared
// rewarded video, and owns their timing. The engine calls pump once per frame on the main thread
// with unscaled time; every ad event is delivered from inside pump, so handlers run on the main
// thread and may call back into the network and its ads (load again, destroy, create new ads).
// Events that become due while pump delivers are left for the next pump.
//
// The game owns its banners and interstitials through shared_ptr; the network only watches
// them, so dropping the last pointer ends an ad as destroy() would, silently. Ads that outlive the
// network stop doing anything.
//
// Until the first pump the network's clock reads 0.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ads_sdk/ActiveOverlay.h"
#include "platform/ads_sdk/AdPosition.h"
#include "platform/ads_sdk/AdSize.h"
#include "platform/ads_sdk/AdsConfig.h"
#include "platform/ads_sdk/BannerView.h"
#include "platform/ads_sdk/FullScreenAd.h"
#include "platform/ads_sdk/InterstitialAd.h"
#include "platform/ads_sdk/RewardedVideo.h"
#include "platform/ads_sdk/VisibleBanner.h"

namespace dravoline::ads_sdk {

class AdNetwork {
 public:
  explicit AdNetwork(AdsConfig config = {});
  ~AdNetwork();
  AdNetwork(const AdNetwork&) = delete;
  AdNetwork& operator=(const AdNetwork&) = delete;

  // Records the app's identifier. Loads do not wait for it: like mobile networks, the stand-in
  // serves requests made before initialisation.
  void initialize(std::string app_id);
  bool is_initialized() const { return initialized_; }
  const std::string& app_id() const { return app_id_; }

  // Applies to loads and shows started from now on.
  void set_config(AdsConfig config) { config_ = std::move(config); }
  const AdsConfig& config() const { return config_; }

  // Advances the clock to unscaled_now (it never goes back) and delivers the events due by then,
  // in the order they became due. A pump called from inside a handler does nothing.
  void pump(double unscaled_now);
  double now() const { return now_; }

  std::shared_ptr<BannerView> create_banner(std::string unit_id, AdSize size, AdPosition position);
  // A banner of a custom size at a pixel position (its top-left corner).
  std::shared_ptr<BannerView> create_banner(std::string unit_id, int width, int height, int x,
                                            int y);
  std::shared_ptr<InterstitialAd> create_interstitial(std::string unit_id);
  std::shared_ptr<RewardedVideo> rewarded_video() const { return rewarded_; }

  // The full-screen ad that is up, if any.
  std::optional<ActiveOverlay> active_overlay() const;
  // A person closes the full-screen ad; false when none is up.
  bool close_overlay();
  // A person clicks the full-screen ad itself: it leaves the application but stays up.
  bool click_overlay();

  // The banners on screen, in creation order (later ones are drawn on top).
  std::vector<VisibleBanner> visible_banners(int screen_width, int screen_height) const;
  // A person clicks at a pixel; the topmost visible banner there opens. False when none is hit.
  bool click_banner_at(int x, int y, int screen_width, int screen_height);

 private:
  friend class BannerView;
  friend class InterstitialAd;
  friend class RewardedVideo;

  struct Pending {
    double due;
    std::uint64_t seq;
    std::function<void()> fire;
  };
  struct LoadPlan {
    double due;
    std::optional<std::string> error;
  };

  // Calls a copy of the handler: a handler may replace or clear itself while it runs.
  template <class Handler, class... Args>
  static void deliver(const Handler& handler, Args&&... args) {
    Handler copy = handler;
    if (copy) copy(std::forward<Args>(args)...);
  }

  void post(double due, std::function<void()> fire);
  LoadPlan plan_load(const std::string& unit_id, bool size_valid = true) const;
  double show_time() const;

  bool overlay_busy() const;
  void open_overlay(std::shared_ptr<FullScreenAd> owner, ActiveOverlay overlay);
  void end_overlay(const FullScreenAd* owner);
  ActiveOverlay* overlay_of(const FullScreenAd* owner);

  AdsConfig config_;
  std::string app_id_;
  bool initialized_ = false;
  double now_ = 0;
  bool pumping_ = false;
  std::uint64_t next_seq_ = 0;
  std::vector<Pending> pending_;
  std::vector<std::weak_ptr<BannerView>> banners_;
  std::vector<std::weak_ptr<InterstitialAd>> interstitials_;
  std::shared_ptr<RewardedVideo> rewarded_;
  std::optional<ActiveOverlay> overlay_;
  // Held while it is up: an ad on screen stays until it closes, even when the game lets go of it.
  std::shared_ptr<FullScreenAd> overlay_owner_;
};

}  // namespace dravoline::ads_sdk

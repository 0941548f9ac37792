#pragma once
// A full-screen ad shown at a break in the game. Create it with AdNetwork::create_interstitial.
//
// Load, then show once loaded: it becomes the network's active overlay, delivers on_opening, and
// delivers on_closed when a person closes it (in a headless run it closes itself after
// show_time_s of unscaled time). Showing uses up the loaded ad: is_loaded() is false afterwards
// until the next load finishes.
//
// show() while nothing is loaded does nothing, except while a load is under way: then the ad is
// shown as soon as that load succeeds (show_when_loaded). show() also does nothing while another
// full-screen ad is up; a show that was waiting for its load is dropped in that case and the ad
// stays loaded.
//
// Events are delivered only from AdNetwork::pump. A destroyed ad delivers nothing more, except
// the closing events of a show that was up when it was destroyed.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads_sdk/AdEvents.h"
#include "platform/ads_sdk/AdRequest.h"
#include "platform/ads_sdk/FullScreenAd.h"

namespace dravoline::ads_sdk {

class AdNetwork;

class InterstitialAd : public FullScreenAd, public std::enable_shared_from_this<InterstitialAd> {
 public:
  AdEvents events;

  InterstitialAd(const InterstitialAd&) = delete;
  InterstitialAd& operator=(const InterstitialAd&) = delete;

  // Starts a fresh load; a load under way or an ad already loaded is discarded.
  void load(const AdRequest& request);
  void show();
  // Ends loading and drops the event handlers. An ad that is up stays up until it closes (the
  // network keeps it), delivers on_closed then, and drops its handlers after that.
  void destroy();

  bool is_loaded() const { return loaded_; }
  bool is_loading() const { return loading_; }
  bool is_showing() const { return showing_; }
  bool is_destroyed() const { return destroyed_; }
  bool show_when_loaded() const { return show_when_loaded_; }
  const std::string& unit_id() const { return unit_id_; }

 private:
  friend class AdNetwork;

  InterstitialAd(AdNetwork& network, std::string unit_id);
  void finish_load(std::uint64_t token, const std::optional<std::string>& error);
  void finish_show(std::uint64_t token);
  void close_by_person() override;
  void click_by_person() override;
  void drop_handlers();

  AdNetwork* network_;
  std::string unit_id_;
  bool loading_ = false;
  bool loaded_ = false;
  bool showing_ = false;
  bool show_when_loaded_ = false;
  bool destroyed_ = false;
  std::uint64_t load_token_ = 0;
  std::uint64_t show_token_ = 0;
};

}  // namespace dravoline::ads_sdk

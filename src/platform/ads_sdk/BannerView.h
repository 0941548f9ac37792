#pragma once
// A banner placed over the game. Create it with AdNetwork::create_banner.
//
// Visible means: not destroyed, not hidden, and loaded at least once. A new banner is not hidden,
// so it appears as soon as its first load succeeds, as banners do on mobile networks. A later
// load refreshes it: the banner keeps showing its current ad meanwhile, and a failed refresh
// leaves that ad in place.
//
// Events are delivered only from AdNetwork::pump, never from inside these calls. A destroyed
// banner delivers nothing more, even for a load that was under way.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads_sdk/AdEvents.h"
#include "platform/ads_sdk/AdPosition.h"
#include "platform/ads_sdk/AdRequest.h"
#include "platform/ads_sdk/AdSize.h"
#include "platform/ads_sdk/PixelRect.h"

namespace dravoline::ads_sdk {

class AdNetwork;

class BannerView : public std::enable_shared_from_this<BannerView> {
 public:
  // A person clicked the banner: opening, leaving the application, then closed when they return.
  AdEvents events;

  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

  void load(const AdRequest& request);
  void show();
  void hide();
  // Takes the banner off screen for good and drops its event handlers.
  void destroy();

  bool is_loaded() const;
  bool is_visible() const;
  bool is_hidden() const { return hidden_; }
  bool is_destroyed() const { return destroyed_; }

  const std::string& unit_id() const { return unit_id_; }
  AdSize size() const { return size_; }
  AdPosition position() const { return position_; }
  // The pixel position a banner was created with (position() is custom); 0, 0 otherwise.
  int custom_x() const { return x_; }
  int custom_y() const { return y_; }

  // Where the banner is drawn on a screen of the given size.
  PixelRect rect(int screen_width, int screen_height) const;

 private:
  friend class AdNetwork;

  BannerView(AdNetwork& network, std::string unit_id, AdSize size, AdPosition position, int x,
             int y);
  void finish_load(std::uint64_t token, const std::optional<std::string>& error);
  void click();

  AdNetwork* network_;  // cleared when the network goes away first
  std::string unit_id_;
  AdSize size_;
  AdPosition position_;
  int x_ = 0;
  int y_ = 0;
  bool loaded_ = false;
  bool hidden_ = false;
  bool destroyed_ = false;
  std::uint64_t load_token_ = 0;  // a new load or destroy makes an earlier load's ending stale
};

}  // namespace dravoline::ads_sdk

#pragma once
// The ad network stand-in on screen: its visible banners over the game's user interface, and
// the full-screen ad (an interstitial or a rewarded video) over everything, with a close button
// for the person at the window. A rewarded video shows its progress and the seconds left until
// its reward.
//
// For pointers it stands in front of the user interface: while a full-screen ad is up it takes
// every pointer (a release on the close button closes the ad, one on the ad itself clicks it);
// otherwise it takes the pointers that land on a banner (a release on the same banner clicks it)
// and hands every other pointer on to the target below.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/PointerTarget.h"
#include "platform/ads_sdk/ActiveOverlay.h"
#include "platform/ads_sdk/PixelRect.h"
#include "platform/ads_sdk/VisibleBanner.h"
#include "platform/ui/RectTransform.h"

namespace dravoline {

class Engine;
class UiRenderer;
namespace ads_sdk {
class AdNetwork;
}

class AdOverlay : public PointerTarget {
 public:
  // Where the parts of a full-screen ad go in a window (pixels, y down).
  struct FullScreenLayout {
    Rect screen;    // the whole window, dimmed
    Rect card;      // the ad itself
    Rect close;     // the close button
    Rect caption;   // a rewarded video's countdown
    Rect progress;  // a rewarded video's progress bar
  };
  static FullScreenLayout full_screen_layout(int width, int height);

  // A made-up advertiser's line for an ad unit (the same unit always gets the same line).
  static std::string_view ad_text(std::string_view unit_id);
  // How far a rewarded video has played (0…1) at the network's time `now`.
  static float progress(const ads_sdk::ActiveOverlay& ad, double now);
  // "Reward in N s" while a rewarded video plays, then what its end brought.
  static std::string reward_caption(const ads_sdk::ActiveOverlay& ad, double now);

  // `below` receives the pointers that the ads do not take (may be null).
  AdOverlay(Engine& engine, PointerTarget* below) : engine_(engine), below_(below) {}

  void set_window_size(int width, int height) {
    width_ = width;
    height_ = height;
  }

  // The full-screen ad that is up, if any.
  std::optional<ads_sdk::ActiveOverlay> full_screen() const;
  bool full_screen_up() const { return full_screen().has_value(); }
  std::vector<ads_sdk::VisibleBanner> banners() const;

  bool pointer_down(int pointer, Vec2 window) override;
  void pointer_up(int pointer, Vec2 window) override;
  void pointer_moved(int pointer, Vec2 window) override;
  void mouse_moved(Vec2 window) override;

  // Draws the banners, then the full-screen ad, into a frame the renderer has begun.
  void draw(UiRenderer& ui) const;

 private:
  enum class Part { nothing, close, card, banner, below };
  struct Held {
    Part part;
    ads_sdk::PixelRect banner;  // the banner it went down on
  };

  ads_sdk::AdNetwork* network() const;
  void draw_banner(UiRenderer& ui, const ads_sdk::VisibleBanner& banner) const;
  void draw_full_screen(UiRenderer& ui, const ads_sdk::ActiveOverlay& ad) const;

  Engine& engine_;
  PointerTarget* below_;
  int width_ = 1280, height_ = 720;
  std::map<int, Held> held_;
  Vec2 mouse_{-1, -1};
};

}  // namespace dravoline

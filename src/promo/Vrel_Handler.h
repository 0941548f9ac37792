#pragma once
// A banner view: shows one banner of the manager's main set (its screen) or backscreen set (its
// place in the shuffled order) on the raw image of its object, stays invisible until that
// banner is ready, follows every refresh of its set and opens the banner's address when pressed.
// Only a banner with a picture can be pressed: the view switches its object's button off while
// it shows none (not loaded yet, failed to load, or a left-out screen's blank).

#include <span>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/ui/Texture.h"

namespace dravoline {

class RawImage;

class Vrel_Handler : public Component {
 public:
  int bannerID = 1;
  bool backscreen_ad = false;
  bool textureSet = false;
  // Unscaled time of the last reload mark (the manager stamps its sets in unscaled time too).
  double LastUpdated = 0;
  RawImage* TextureVrel = nullptr;

  void on_create() override;
  void start() override;
  void update() override;

  void LoadTexture();
  void FncBtnPress();

  std::span<const Operation> operations() const override;

 private:
  bool set_ready() const;
  // Shows `texture` when it is a picture, else nothing; the button follows.
  void show(TextureRef texture);
  void offer_tap();

  bool picture_ = false;  // the view shows a picture of its banner, and so takes taps
};

// Web and store addresses only: a banner's address comes from the feed.
bool is_banner_address_openable(std::string_view url);

}  // namespace dravoline

#include "promo/Vrel_Handler.h"

#include <array>

#include "platform/core/Engine.h"
#include "platform/net/WebAddress.h"
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"
#include "promo/Vrel_Manager.h"

namespace dravoline {

bool is_banner_address_openable(std::string_view url) {
  // Something must follow the scheme: a bare "https://" opens nothing.
  auto starts = [&](std::string_view scheme) {
    return url.size() > scheme.size() && net::starts_with_scheme(url, scheme);
  };
  return starts("http://") || starts("https://") || starts("market://details?");
}

void Vrel_Handler::on_create() {
  TextureVrel = object().get_component<RawImage>();
  if (!textureSet && TextureVrel) TextureVrel->color = {1, 1, 1, 0};
  offer_tap();
}

void Vrel_Handler::start() {
  if (!textureSet) LoadTexture();
  offer_tap();  // also a button added after the view
}

bool Vrel_Handler::set_ready() const {
  const Vrel_Manager* m = Vrel_Manager::Instance;
  if (!m) return false;
  return backscreen_ad ? m->Backscreen_VrelReady() : m->Main_VrelReady();
}

void Vrel_Handler::LoadTexture() {
  if (!set_ready()) return;
  Vrel_Manager& m = *Vrel_Manager::Instance;
  if (!m.GetAdTexture(bannerID, backscreen_ad)) {
    // The ready set has no picture for this banner (its image failed to load, or the index lies
    // past the set): show nothing rather than the previous banner over this one's address.
    // textureSet stays false, so the view looks again next frame.
    if (picture_) show(nullptr);
    return;
  }
  show(m.GetAdTexture(bannerID, backscreen_ad));
  textureSet = true;
}

void Vrel_Handler::show(TextureRef texture) {
  picture_ = texture && texture != Vrel_Manager::blank_texture();
  if (TextureVrel) {
    TextureVrel->texture = picture_ ? std::move(texture) : nullptr;
    TextureVrel->color = {1, 1, 1, picture_ ? 1.0f : 0.0f};
  }
  offer_tap();
}

void Vrel_Handler::offer_tap() {
  // An invisible banner is no place to tap: with its button off it takes no pointer at all.
  if (Button* b = object().get_component<Button>(); b && b->enabled() != picture_)
    b->set_enabled(picture_);
}

void Vrel_Handler::update() {
  if (!textureSet) LoadTexture();
  const Vrel_Manager* m = Vrel_Manager::Instance;
  if (!m) {
    // The manager is gone (the banner feed was turned off): the view empties.
    if (picture_) show(nullptr);
    textureSet = false;
    return;
  }
  const double stamp = backscreen_ad ? m->BackscreenLastUpdated() : m->MainLastUpdated();
  if (LastUpdated <= stamp) {
    LastUpdated = time().unscaled_time();
    textureSet = false;
  }
}

void Vrel_Handler::FncBtnPress() {
  engine().log().write(object().name() + ": I am clicked.");
  if (!set_ready() || !picture_) return;
  const std::string url = Vrel_Manager::Instance->GetAdURL(bannerID, backscreen_ad);
  if (url.empty()) return;
  if (!is_banner_address_openable(url)) {
    engine().log().write("Banner address not opened: " + url + ": not http/https");
    return;
  }
  engine().urls().open(url);
}

std::span<const Operation> Vrel_Handler::operations() const {
  static constexpr std::array ops{
      op<&Vrel_Handler::LoadTexture>("LoadTexture"),
      op<&Vrel_Handler::FncBtnPress>("FncBtnPress"),
  };
  return ops;
}

}  // namespace dravoline

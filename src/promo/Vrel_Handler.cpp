/*
 * Polls the banner manager each frame until the chosen set is ready, then puts the banner's
 * texture on the image and makes it visible. Later refreshes are noticed by comparing time stamps,
 * which clears `textureSet` and sends the next frame back to loading.
 */
#include "promo/Vrel_Handler.h"

#include <array>

#include "platform/core/Engine.h"
#include "platform/net/WebAddress.h"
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
}

void Vrel_Handler::start() {
  if (!textureSet) LoadTexture();
}

bool Vrel_Handler::set_ready() const {
  const Vrel_Manager* m = Vrel_Manager::Instance;
  if (!m) return false;
  return backscreen_ad ? m->Backscreen_VrelReady() : m->Main_VrelReady();
}

void Vrel_Handler::LoadTexture() {
  if (!set_ready()) return;
  Vrel_Manager& m = *Vrel_Manager::Instance;
  // A null texture leaves `textureSet` false, so loading is tried again next frame and the image
  // keeps its present look.
  if (!m.GetAdTexture(bannerID, backscreen_ad)) return;
  if (TextureVrel) {
    TextureVrel->texture = m.GetAdTexture(bannerID, backscreen_ad);
    TextureVrel->color = {1, 1, 1, 1};
  }
  textureSet = true;
}

void Vrel_Handler::update() {
  if (!textureSet) LoadTexture();
  const Vrel_Manager* m = Vrel_Manager::Instance;
  if (!m) return;
  const double stamp = backscreen_ad ? m->BackscreenLastUpdated() : m->MainLastUpdated();
  // With a set stamped at 10.0 and a mark of 3.2, the mark moves to the current time and the next
  // update reloads. Equality counts too, so a refresh stamped at the very time of the mark is not
  // missed. The old picture stays up until then.
  if (LastUpdated <= stamp) {
    LastUpdated = time().unscaled_time();
    textureSet = false;
  }
}

void Vrel_Handler::FncBtnPress() {
  engine().log().write(object().name() + ": I am clicked.");
  if (!set_ready()) return;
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

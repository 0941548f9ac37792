/*
 * Sets up the banner feed and the views that show it. build_vrel_manager creates the manager
 * holding the feed addresses unless the stored options turn the feed off, while banner_view puts
 * image, button and handler on one object, so that a press is sent to the view's own object.
 */
#include "scenes/PromoContent.h"

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"
#include "progress/PlayerOptions.h"
#include "promo/Vrel_Handler.h"
#include "promo/Vrel_Manager.h"

namespace dravoline {

void build_vrel_manager(Engine& e) {
  // The banner feed turned off in the options: nothing is fetched and every view stays empty.
  if (e.has_prefs() && !PlayerOptions::load(e.prefs(), e.settings()).banner_feed) return;
  auto& m = e.create("Vrel_Manager").add_component<Vrel_Manager>();
  m.BundleID = kOwnBundleId;
  m.Vrel_AdURL = e.settings().get_string("promo.feed_url");
  m.Vrel_AdURL_Backscreen = e.settings().get_string("promo.backscreen_feed_url");
  // Every screen shows the next game on each start.
  m.isAd1 = m.isAd2 = m.isAd3 = m.isAd4 = m.isAd5 = true;
}

Vrel_Handler& banner_view(GameObject& parent, const std::string& name, const Place& place,
                          int banner_id, bool backscreen) {
  GameObject& o = ui_group(parent, name, place);
  o.add_component<RawImage>();
  o.add_component<Button>().bind(o, "FncBtnPress");
  auto& view = o.add_component<Vrel_Handler>();
  view.bannerID = banner_id;
  view.backscreen_ad = backscreen;
  return view;
}

void backscreen_views_below(GameObject& panel) {
  // Banners 176 wide with gaps of 8 have their centres at -184, 0 and 184. Each is 55 high and
  // centred 12 + 27.5 = 39.5 under the panel's bottom edge, which leaves 12 free between them.
  constexpr float kWidth = 176, kGap = 8;
  for (int i = 0; i < 3; ++i)
    banner_view(panel, "Vrel_Handler" + std::to_string(i),
                {{0.5f, 1},
                 {(kWidth + kGap) * static_cast<float>(i - 1), 12 + kWidth * 5 / 32},
                 {kWidth, kWidth * 5 / 16}},
                i + 1, true);
}

}  // namespace dravoline

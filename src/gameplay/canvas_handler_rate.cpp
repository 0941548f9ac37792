// The play controller's rate prompt and the ad break between a mission's end and the player's
// next move.

#include "ads/AdmobManager.h"
#include "gameplay/canvas_handler.h"
#include "platform/core/Engine.h"
#include "platform/core/Settings.h"
#include "platform/core/UrlOpener.h"
#include "platform/store/PrefsStore.h"
#include "progress/PrefKeys.h"
#include "progress/StorePage.h"

namespace dravoline {

namespace keys = progress;

namespace {
// Counts won missions in the stored preferences to time the rate prompt, and runs the ad break as
// a routine beside the result panel. The prompt has two pages, shown one at a time: page 0 comes
// from the count, page 1 from Rate_us_popup_yes. The stored stop value, changed by a refusal or by
// rating, tells Mission_Completed_Fn which of them to offer.
void show_page(GameObject& prompt, int page) {
  for (int k = 0; k < 2; ++k)
    if (GameObject* p = prompt.child(static_cast<std::size_t>(k))) p->set_active(k == page);
}
}  // namespace

// Starting from a stored 0, four wins raise the count to 4 and the fifth shows the prompt and
// starts again at 0.
void canvas_handler::Rate_us_popup() {
  auto& prefs = engine().prefs();
  const int won = prefs.get_int(keys::kGameWon, keys::kGameWonDefault);
  if (won == 4) {
    Rate_us_popup_panel->set_active(true);
    show_page(*Rate_us_popup_panel, 0);
    prefs.set_int(keys::kGameWon, 0);
  } else if (won < 4) {
    prefs.set_int(keys::kGameWon, won + 1);
  }
}

void canvas_handler::Rate_us_popup_yes() {
  Rate_us_popup_panel->set_active(true);
  show_page(*Rate_us_popup_panel, 1);
}

void canvas_handler::Rate_us_popup_NoThanks() {
  auto& prefs = engine().prefs();
  // The first refusal takes the value from 0 to 1, which ends the counted prompt and leaves the
  // offer made at stored mission 9.
  prefs.set_int(keys::kStopPopup, prefs.get_int(keys::kStopPopup, keys::kStopPopupDefault) + 1);
  close_Rate_us_popup();
}

void canvas_handler::RateUs() {
  play_click();
  if (Rate_us_popup_panel->active_self()) Rate_us_popup_panel->set_active(false);
  engine().prefs().set_int(keys::kStopPopup, keys::kStopPopupRated);
  engine().urls().open(rate_address());
}

std::string canvas_handler::rate_address() const {
  return progress::store_page_address(engine().settings());
}

Routine canvas_handler::wait_advert() {
  set_ad_break(true);
  co_await wait_seconds{2};
  // The manager is looked up again after each wait, since it may have changed while the routine
  // slept.
  if (auto* ads = AdmobManager::instance) ads->ShowInterstitial();
  co_await wait_seconds{1};
  set_ad_break(false);
  co_await wait_seconds{3};
  if (auto* ads = AdmobManager::instance) ads->RequestInterstitial(false);
}

void canvas_handler::show_admob() {
  start_routine(wait_advert());
}

}  // namespace dravoline

/*
 * Drains the tank by one tick a second and runs the refill when it is dry. Timer_Start then ends
 * its own repeat, stops the car, opens the panel with its buttons hidden and sets Fill_fuel_start,
 * which makes update raise the gauge frame by frame. A full gauge brings the buttons up through
 * fillfuel, and OnClickFuelFill restores the count, restarts the tick and shows an ad if one is
 * ready.
 */
#include "missions/fuel.h"

#include <array>

#include "ads/AdmobManager.h"
#include "missions/MissionHost.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/vehicle/CarController.h"
#include "promo/Vrel_Manager.h"

namespace dravoline {

namespace {
CarController* car_of(GameObject* player) {
  return player ? player->get_component<CarController>() : nullptr;
}
}  // namespace

void fuel::on_create() {
  if (Fuel_end_panel) Fuel_end_panel->set_active(false);
}

void fuel::start() {
  invoke<&fuel::look_up>(1.0);
  Fill_fuel_start = false;
}

void fuel::look_up() {
  // The play controller's car and camera: opponents have car controllers too.
  if (host) {
    player = host->player_car();
    main_cam = host->camera();
  }
}

void fuel::on_enable() {
  if (Fuel_end_panel) Fuel_end_panel->set_active(false);
  count = kFullTank;
  if (fill_Image) fill_Image->set_fill_amount(1);
  if (fuel_bar) fuel_bar->set_active(true);
  // Cancelled first so that a single repeat is left; two would drain the tank at double speed.
  cancel_invoke<&fuel::Timer_Start>();
  invoke_repeating<&fuel::Timer_Start>(1.0, 1.0);
  Load_admob();
}

void fuel::on_disable() {
  cancel_invoke<&fuel::Timer_Start>();
  count = kFullTank;
  if (fill_Image) fill_Image->set_fill_amount(1);
  if (fuel_bar && fuel_bar->active_self()) fuel_bar->set_active(false);
}

void fuel::set_panel_buttons(bool on) {
  if (!Fuel_end_panel) return;
  // Picked by position: reordering the panel's children changes which ones are hidden during the
  // refill.
  for (std::size_t k : {std::size_t{0}, std::size_t{5}})
    if (GameObject* c = Fuel_end_panel->child(k)) c->set_active(on);
}

void fuel::set_ad_cover(bool on) {
  if (host)
    host->show_ad_cover(on);
  else if (loading_advert_panel)
    loading_advert_panel->set_active(on);
}

void fuel::Timer_Start() {
  if (!object().active_in_hierarchy()) return;
  // The tank runs only while the player drives freely: a mission's clock, its start, its result
  // or a pause is no place for a refill and its ad.
  if (host && host->tank_holds()) return;
  // 120 ticks of 0.0084 take off 1.008, a little more than the whole gauge, so it is empty by the
  // last of them. The 121st tick finds count at 0 and goes on to the empty tank below.
  if (count > 0) {
    --count;
    if (fill_Image) fill_Image->set_fill_amount(fill_Image->fill_amount() - kPerTick);
    return;
  }
  if (host) host->show_minimap_view(false);
  cancel_invoke<&fuel::Timer_Start>();
  if (!player) look_up();
  if (CarController* car = car_of(player)) car->engine_stop();
  if (host)
    host->fuel_ran_out();
  else if (game_play)
    game_play->set_active(false);
  if (Fuel_end_panel) Fuel_end_panel->set_active(true);
  set_panel_buttons(false);
  Fill_fuel_start = true;
  if (fill_Image) fill_Image->set_fill_amount(0);
  if (fill_img_on_panel) fill_img_on_panel->set_fill_amount(0);
}

void fuel::update() {
  if (!Fill_fuel_start || !fill_Image) return;
  // A fifth of the frame time: a 0.02 s frame adds 0.004, so 250 such frames fill the gauge in 5
  // s.
  fill_Image->set_fill_amount(fill_Image->fill_amount() +
                              static_cast<float>(time().delta_time()) / 5);
  if (fill_img_on_panel) fill_img_on_panel->set_fill_amount(fill_Image->fill_amount());
  if (fill_Image->fill_amount() >= 1) fillfuel();
}

void fuel::fillfuel() {
  set_panel_buttons(true);
  Fill_fuel_start = false;
}

void fuel::OnClickFuelFill() {
  if (main_cam)
    if (auto* source = main_cam->get_component<AudioSource>()) source->play_one_shot(click, 1);
  if (host) host->show_minimap_view(true);
  if (Fuel_end_panel) Fuel_end_panel->set_active(false);
  // The host brings the driving display and the engine back as far as the play allows.
  if (host) {
    host->fuel_refilled();
  } else {
    if (game_play) game_play->set_active(true);
    if (CarController* car = car_of(player)) car->engine_start();
  }
  // The gauge is not set here, since update has filled it by the time the buttons show.
  count = kFullTank;
  cancel_invoke<&fuel::Timer_Start>();
  invoke_repeating<&fuel::Timer_Start>(1.0, 1.0);
  show_admob();
  if (auto* vrel = Vrel_Manager::Instance) vrel->ResetMainBanners();
}

void fuel::Load_admob() {
  if (auto* ads = AdmobManager::instance) ads->RequestInterstitial(false);
}

void fuel::show_admob() {
  auto* ads = AdmobManager::instance;
  // With no ad ready, neither the cover nor the routine starts and play goes on at once.
  if (!ads || !ads->IsInterstitialReady()) return;
  set_ad_cover(true);
  start_routine(wait_advert());
}

// The cover is up for 3 s, with the ad requested to show 2 s in; the next one is loaded 3 s after
// the cover goes. The manager is fetched again after the wait because it may have gone meanwhile.
Routine fuel::wait_advert() {
  co_await wait_seconds{2};
  if (auto* ads = AdmobManager::instance) ads->ShowInterstitial();
  co_await wait_seconds{1};
  set_ad_cover(false);
  co_await wait_seconds{3};
  Load_admob();
}

std::span<const Operation> fuel::operations() const {
  static constexpr std::array ops{
      op<&fuel::Timer_Start>("Timer_Start"), op<&fuel::OnClickFuelFill>("OnClickFuelFill"),
      op<&fuel::Load_admob>("Load_admob"),   op<&fuel::show_admob>("show_admob"),
      op<&fuel::fillfuel>("fillfuel"),       op<&fuel::look_up>("look_up"),
  };
  return ops;
}

}  // namespace dravoline

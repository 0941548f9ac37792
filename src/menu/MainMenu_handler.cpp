/*
 * Runs the garage: it loads the play scene in the background, orbits the car stand, and handles
 * browsing, unlocking and selecting cars. on_create picks the car to show, then start sets the
 * panels, queues the timed steps and hooks up the rewarded ads. Player_no is the car on screen,
 * while the stored choice changes only in Select_vehicle, so browsing alone never alters what will
 * be driven. Vehical_lock rebuilds the buy and select controls from Player_no and the stored
 * values, so it has to run after either changes. Each way into play ends in allow_play_scene,
 * which releases the held load.
 */
#include "menu/MainMenu_handler.h"

#include <algorithm>
#include <array>

#include "ads/AdmobManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/PrefKeys.h"
#include "progress/SceneNames.h"
#include "progress/StorePage.h"
#include "progress/Tags.h"
#include "progress/Texts.h"

namespace dravoline {

namespace keys = progress;

MainMenu_handler* MainMenu_handler::instance = nullptr;

namespace {
// Videos credited on every visit to the garage: cars 1–3 are always unlocked.
constexpr int kGuaranteedVideos = 35;
// Car n costs n steps: car 4 is 4 * 2500 = 10000 drift points.
constexpr int kCarPriceStep = 2500;
// Car n unlocks at 10 * n videos, so the guaranteed 35 covers car 3 (30) and leaves car 4 (40)
// five short.
constexpr int kVideosPerCar = 10;
}  // namespace

void MainMenu_handler::on_create() {
  instance = this;
  // Quit pauses by setting the scale to 0; setting it to 1 here means the garage never begins
  // paused.
  engine().time().set_time_scale(1);
  auto& prefs = engine().prefs();
  Player_no = prefs.get_int(keys::kPlayerNo, keys::kPlayerNoDefault);
  // A stored car outside the roster shows car 0, as the play scene drives it; the store keeps
  // what it holds until the player selects a car.
  if (Player_no < 0 || Player_no >= static_cast<int>(cars.size())) Player_no = 0;
  // Only the picked car is switched on and no other is switched off, so the rest must already be
  // inactive. The check matters because Player_no is 0 even for an empty roster.
  if (!cars.empty()) cars[Player_no]->set_active(true);
  engine().screen().never_sleep = true;
  // Raise the count to the guaranteed 35 without taking away videos credited above it.
  const int watched = prefs.get_int(keys::kTotalWatchedVideos, keys::kTotalWatchedVideosDefault);
  // A stored 12 becomes 35, while a stored 50 stays 50.
  if (watched < kGuaranteedVideos) prefs.set_int(keys::kTotalWatchedVideos, kGuaranteedVideos);
}

void MainMenu_handler::start() {
  engine().audio().set_listener_volume(1);
  MainMenu_Panel->set_active(false);
  Laoding_panel->set_active(false);
  Quit_panel->set_active(false);
  startpanel->set_active(true);
  show_cash();
  source = object().get_component<AudioSource>();
  not_enough_cash->set_active(false);
  Selected_text->set_active(false);
  Vehical_lock();
  // The load is queued first and the start panel stays up until 6.7 s, so most of the loading can
  // happen behind it.
  invoke<&MainMenu_handler::Load_next_Scene>(0.2);
  invoke<&MainMenu_handler::Start_panel_off>(6.7);
  if (Music) Music->set_enabled(true);
  if (auto* ads = AdmobManager::instance) {
    ads->RequestInterstitial(false);
    // A watched video counts once, and the next one starts loading when it closes, so the
    // watch-video button always has one ready.
    ads->on_reward_earned = [] {
      // The callbacks capture nothing and look up instance when they fire, so one that arrives
      // after the garage is gone does nothing.
      if (instance) instance->Reward();
    };
    ads->on_rewarded_video_closed = [] {
      if (instance && AdmobManager::instance) AdmobManager::instance->RequestRewardedVideo();
    };
    ads->RequestRewardedVideo();
  }
}

void MainMenu_handler::on_destroy() {
  // If a newer handler has already taken over instance, the pointer and the ad callbacks are its
  // own and must be left alone.
  if (instance != this) return;
  instance = nullptr;
  if (auto* ads = AdmobManager::instance) {
    ads->on_reward_earned = nullptr;
    ads->on_rewarded_video_closed = nullptr;
  }
}

void MainMenu_handler::Load_next_Scene() {
  // Both the timer and allow_play_scene can get here; a load already begun is kept rather than
  // started twice.
  if (async) return;
  async = engine().load_scene_async(progress::kGamePlayScene);
  // Holds the loaded scene back until allow_play_scene sets this to true; otherwise the game would
  // leave the garage by itself.
  async->allow_scene_activation = false;
}

void MainMenu_handler::Start_panel_off() {
  startpanel->set_active(false);
  MainMenu_Panel->set_active(true);
  // The refresh at start ran while the panel was hidden, when the video progress is skipped.
  Vehical_lock();
}

void MainMenu_handler::update() {
  // The back key toggles the quit panel, but is ignored behind the start panel, during the ad
  // break and once the switch to play is under way.
  if (input().back_key_down() && !Laoding_panel->active_self() && !startpanel->active_self() &&
      !loading_advert_panel->active_self())
    Quit();

  const float dt = static_cast<float>(time().delta_time());
  Camera* cam = nullptr;
  if (GameObject* main = engine().find_with_tag(progress::kMainCameraTag))
    cam = main->get_component<Camera>();
  const auto& touches = input().touches();
  if (touches.size() == 1) {
    if (touches[0].phase == TouchPhase::moved) {
      // x is the orbit step and eases toward the finger's movement. With the default speed of 5
      // the target lies within -10 to 10, and at 60 frames a second each frame closes 3/60, or 5%,
      // of the gap. One finger held still matches neither branch, so the orbit keeps its last
      // step.
      x = lerp(x, std::clamp(touches[0].delta.x, -2.0f, 2.0f) * cameraRotateSpeed, 3 * dt);
      if (cam) {
        // Dragging zooms in toward 50; the clamp first brings a field of view from outside 50 to
        // 60 into that range.
        cam->field_of_view = std::clamp(cam->field_of_view, 50.0f, 60.0f);
        cam->field_of_view = lerp(cam->field_of_view, 50.0f, dt);
      }
    }
  } else {
    // With no finger, or several, the orbit settles to a slow drift of 5 * 0.02 = 0.1 at the
    // default speed, and the view widens back to 60.
    x = lerp(x, cameraRotateSpeed * 0.02f, 3 * dt);
    if (cam) cam->field_of_view = lerp(cam->field_of_view, 60.0f, dt);
  }
  if (vehicleRoot) object().rotate_around(vehicleRoot->position(), {0, 1, 0}, x);
}

void MainMenu_handler::allow_play_scene() {
  // Play before the background load began starts it now rather than waiting for a load that
  // would come up held back.
  if (!async) {
    cancel_invoke<&MainMenu_handler::Load_next_Scene>();
    Load_next_Scene();
  }
  async->allow_scene_activation = true;
  Laoding_panel->set_active(true);
  engine().log().write(std::string("allowSceneActivation ") +
                       (async && async->allow_scene_activation ? "True" : "False"));
}

void MainMenu_handler::OnClick_Play() {
  MainMenu_Panel->set_active(false);
  play_button_sound();
  // With an ad ready the routine takes over and calls allow_play_scene itself, hence the early
  // return; without one the switch happens at once.
  if (AdmobManager::instance && AdmobManager::instance->IsInterstitialReady()) {
    start_routine(wait_advert());
    return;
  }
  allow_play_scene();
}

Routine MainMenu_handler::wait_advert() {
  loading_advert_panel->set_active(true);
  co_await wait_seconds{2};
  // Looked up again because two seconds have passed since the routine began. The play scene is
  // released below whether or not an ad was shown.
  if (AdmobManager::instance) AdmobManager::instance->ShowInterstitial();
  co_await wait_seconds{1};
  loading_advert_panel->set_active(false);
  allow_play_scene();
}

// Starts the same break without the readiness check of OnClick_Play, and so also ends in the play
// scene.
void MainMenu_handler::show_admob() {
  start_routine(wait_advert());
}

void MainMenu_handler::Quit() {
  if (Quit_panel->active_self()) {
    engine().time().set_time_scale(1);
    Quit_panel->set_active(false);
    MainMenu_Panel->set_active(true);
    // Refreshed only after the menu is active again, because the video progress is skipped while
    // the buy button is hidden by its parent.
    Vehical_lock();
  } else {
    engine().time().set_time_scale(0);
    Quit_panel->set_active(true);
    MainMenu_Panel->set_active(false);
  }
  play_button_sound();
}

void MainMenu_handler::Quit_Yes() {
  play_button_sound();
  engine().quit();
}

std::string MainMenu_handler::rate_address() const {
  return progress::store_page_address(engine().settings());
}

void MainMenu_handler::Rate_us() {
  engine().urls().open(rate_address());
  play_button_sound();
}

// --- the garage -----------------------------------------------------------------------------------

bool MainMenu_handler::owned(int car) const {
  if (car == 0) return true;
  auto& prefs = engine().prefs();
  // Either route is enough. The video unlock is worked out from the count each time and never
  // stored per car, so car 4 opens as soon as the count reaches 40.
  return prefs.get_int(keys::buy_car_key(car), keys::kBuyCarDefault) == keys::kBuyCarBought ||
         prefs.get_int(keys::kTotalWatchedVideos, keys::kTotalWatchedVideosDefault) >=
             kVideosPerCar * car;
}

int MainMenu_handler::chosen_car() const {
  // Reads the store and not Player_no, which moves with browsing.
  const int stored = engine().prefs().get_int(keys::kPlayerNo, keys::kPlayerNoDefault);
  return stored >= 0 && stored < static_cast<int>(cars.size()) ? stored : 0;
}

void MainMenu_handler::Vehical_lock() {
  if (selected_badge) selected_badge->set_active(Player_no == chosen_car());
  buy_button->set_active(false);
  const int n = Player_no;
  if (n == 0) {
    car_select_button->set_active(true);
    Price_text->text = progress::text("garage.price_free");
  } else if (n >= 1 && n <= 9) {
    if (owned(n)) {
      buy_button->set_active(false);
      car_select_button->set_active(true);
      Price_text->text = progress::text("garage.owned");
    } else {
      buy_button->set_active(true);
      Price_text->text = progress::text_with("garage.price", {std::to_string(kCarPriceStep * n)});
      car_select_button->set_active(false);
    }
  }
  // The button is on here only for an unowned car from 1 to 9, so needed is at least 10 and the
  // fill stays below 1: 37 videos for car 5 give 37/50 = 0.74.
  if (buy_button->active_in_hierarchy()) {
    const int watched =
        engine().prefs().get_int(keys::kTotalWatchedVideos, keys::kTotalWatchedVideosDefault);
    const int needed = kVideosPerCar * n;
    VideosToWatch->text = progress::text_with("garage.videos_to_unlock", {std::to_string(needed)});
    VideosWatched->text = std::to_string(watched) + "/" + std::to_string(needed);
    VideosFillimg->set_fill_amount(static_cast<float>(watched) / static_cast<float>(needed));
  }
}

void MainMenu_handler::Next() {
  play_button_sound();
  cars[Player_no]->set_active(false);
  // Wraps from the last car to car 0; Previous wraps the other way.
  Player_no = Player_no < static_cast<int>(cars.size()) - 1 ? Player_no + 1 : 0;
  cars[Player_no]->set_active(true);
  Vehical_lock();
}

void MainMenu_handler::Previous() {
  play_button_sound();
  cars[Player_no]->set_active(false);
  Player_no = Player_no <= 0 ? static_cast<int>(cars.size()) - 1 : Player_no - 1;
  cars[Player_no]->set_active(true);
  Vehical_lock();
}

void MainMenu_handler::Purchase_vehical() {
  play_button_sound();
  const int n = Player_no;
  if (n >= 1 && n <= 9) {
    auto& prefs = engine().prefs();
    const int price = kCarPriceStep * n;
    const int points = prefs.get_int(keys::kDriftCount, keys::kDriftCountDefault);
    // A balance equal to the price is enough to buy.
    if (points < price) {
      not_enough_cash->set_active(true);
      // Drops the pending timer so that a second failed try shows the warning for its full 1.5 s.
      cancel_invoke<&MainMenu_handler::warning_off>();
      invoke<&MainMenu_handler::warning_off>(1.5);
    } else {
      buy_button->set_active(false);
      car_select_button->set_active(true);
      prefs.set_int(keys::buy_car_key(n), keys::kBuyCarBought);
      // With 12000 points, car 4 leaves 2000. Buying does not select the car; that still takes
      // Select_vehicle.
      prefs.set_int(keys::kDriftCount, points - price);
      Vehical_lock();  // the label reads "Owned" at once
    }
  }
  // Reads the balance back from the store, so it must come after the deduction.
  show_cash();
}

void MainMenu_handler::warning_off() {
  not_enough_cash->set_active(false);
}

void MainMenu_handler::Select_vehicle() {
  play_button_sound();
  engine().prefs().set_int(keys::kPlayerNo, Player_no);
  // The car on screen has just become the stored choice, so the badge goes on without a full
  // refresh.
  if (selected_badge) selected_badge->set_active(true);
  Selected_text->set_active(true);
  cancel_invoke<&MainMenu_handler::Selected_off>();
  invoke<&MainMenu_handler::Selected_off>(1.0);
}

void MainMenu_handler::Selected_off() {
  Selected_text->set_active(false);
}

void MainMenu_handler::WatchVideoAd() {
  // Nothing is credited here; the count rises only when the ad reports its reward and Reward runs.
  if (AdmobManager::instance) AdmobManager::instance->ShowRewardBasedVideo();
}

void MainMenu_handler::Reward() {
  auto& prefs = engine().prefs();
  // The sum stops at the integer limit instead of overflowing. The refresh that follows can turn
  // the buy button into the select button if this video was the last one needed.
  prefs.set_int(keys::kTotalWatchedVideos,
                keys::saturating_add(
                    prefs.get_int(keys::kTotalWatchedVideos, keys::kTotalWatchedVideosDefault), 1));
  Vehical_lock();
}

void MainMenu_handler::play_button_sound() {
  if (source) source->play_one_shot(button_sound, 0.75f);
}

void MainMenu_handler::show_cash() {
  Cash_text->text =
      std::to_string(engine().prefs().get_int(keys::kDriftCount, keys::kDriftCountDefault));
}

std::span<const Operation> MainMenu_handler::operations() const {
  // Static, so the returned span stays valid after the call.
  static constexpr std::array ops{
      op<&MainMenu_handler::Load_next_Scene>("Load_next_Scene"),
      op<&MainMenu_handler::Start_panel_off>("Start_panel_off"),
      op<&MainMenu_handler::OnClick_Play>("OnClick_Play"),
      op<&MainMenu_handler::show_admob>("show_admob"),
      op<&MainMenu_handler::Quit>("Quit"),
      op<&MainMenu_handler::Quit_Yes>("Quit_Yes"),
      op<&MainMenu_handler::Rate_us>("Rate_us"),
      op<&MainMenu_handler::Vehical_lock>("Vehical_lock"),
      op<&MainMenu_handler::Next>("Next"),
      op<&MainMenu_handler::Previous>("Previous"),
      op<&MainMenu_handler::Purchase_vehical>("Purchase_vehical"),
      op<&MainMenu_handler::warning_off>("warning_off"),
      op<&MainMenu_handler::Select_vehicle>("Select_vehicle"),
      op<&MainMenu_handler::Selected_off>("Selected_off"),
      op<&MainMenu_handler::WatchVideoAd>("WatchVideoAd"),
      op<&MainMenu_handler::Reward>("Reward"),
  };
  return ops;
}

}  // namespace dravoline

/*
 * Sets up the play scene and runs its heads-up controls. on_create() picks the saved car and puts
 * it beside the saved mission's start zone, and start() relies on that car, finds the camera and
 * drift meter, and puts the scene in its loading state until DummyLoadingOff() runs two seconds
 * later. From then on update() handles the back key, the speed text and the drift meter in each
 * frame. Buttons and the back key ask for a new overlay through set_overlay(), while the minimap
 * and tuning switches store a wish and call apply(). Sound and quality are read from the
 * preferences each time they are applied.
 */
#include "gameplay/canvas_handler.h"

#include <cmath>
#include <cstdio>

#include "ads/AdmobManager.h"
#include "missions/Water_behave.h"
#include "platform/ads_sdk/AdSize.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/FollowCamera.h"
#include "platform/vehicle/LookAtFollower.h"
#include "progress/PrefKeys.h"
#include "progress/SceneNames.h"
#include "progress/Texts.h"
#include "promo/Vrel_Manager.h"
#include "world/policeSirens.h"

namespace dravoline {

namespace keys = progress;

// Set in on_create() and cleared in on_destroy(), so it is null while no play scene is up.
canvas_handler* canvas_handler::instance = nullptr;
bool canvas_handler::Mission_Completed_bool = false;
bool canvas_handler::Mission_failed_bool = false;
bool canvas_handler::mission_continue = false;

// The index is the mission number, so the order of the list is data: entry 3 is south, which puts
// the car on the negative z side of zone 3.
std::array<Vec3, 10> canvas_handler::classic_sides() {
  const Vec3 east{1, 0, 0}, west{-1, 0, 0}, north{0, 0, 1}, south{0, 0, -1};
  return {east, west, west, south, north, east, north, east, north, north};
}

// Ten units out along the mission's side, raised by the height. Mission 0 at height 2 gives (10,
// 2, 0); a number outside the table, such as -1, gets the west side, (-10, 2, 0).
Vec3 canvas_handler::side_offset(int mission, float height) const {
  const Vec3 side = mission >= 0 && mission < static_cast<int>(spawn_side.size())
                        ? spawn_side[static_cast<std::size_t>(mission)]
                        : Vec3{-1, 0, 0};
  return side * 10.0f + Vec3{0, height, 0};
}

Vec3 canvas_handler::spawn_offset(int mission) const {
  return side_offset(mission, 2);
}

// The order of the tests matters: the frees() count is compared before the stored pointer is
// followed, so a controller whose memory may be gone is looked up again and never asked whether it
// is alive. A null answer is not held, so a car without a controller is searched on each call.
// Callers must expect null.
CarController* canvas_handler::player_controller() const {
  if (!Player) return nullptr;
  // Asked several times a frame: the lookup holds until Player changes, the controller is
  // destroyed or the engine frees anything.
  if (Player != controller_of_ || controller_frees_ != engine().frees() || !controller_ ||
      !controller_->alive()) {
    controller_of_ = Player;
    controller_ = Player->get_component<CarController>();
    controller_frees_ = engine().frees();
  }
  return controller_;
}

void canvas_handler::on_create() {
  StartDummyLoading->set_active(true);
  instance = this;
  auto& prefs = engine().prefs();
  temp = prefs.get_int(keys::kPlayerNo, keys::kPlayerNoDefault);
  // Only the garage writes these, within range; a value from elsewhere falls back to the first
  // car and the first zone rather than reading past the scene's arrays.
  if (temp < 0 || temp >= static_cast<int>(Player_to_creat.size())) temp = 0;
  int last = prefs.get_int(keys::kLastMissionplayed, keys::kLastMissionplayedDefault);
  if (last < 0 || last >= static_cast<int>(M_Assign_obj.size())) last = 0;
  // Example: for mission 3 the offset is (0, 2, -10), so a zone at (50, 0, 20) puts the car at
  // (50, 2, 10). Both arrays need at least one entry, because the fallback index 0 is used without
  // a further test.
  adPosTocreat = spawn_offset(last);
  const Vec3 zone = M_Assign_obj[static_cast<std::size_t>(last)]->position();
  position_to_creat->set_position(zone + adPosTocreat);
  Player = &engine().instantiate(*Player_to_creat[static_cast<std::size_t>(temp)],
                                 position_to_creat->position(), identity_quat());
  Player->look_at(zone);
  // Back_to_Garage() can leave from the pause panel without touching the time scale, so play sets
  // normal speed itself instead of relying on what it finds.
  engine().time().set_time_scale(1);
}

void canvas_handler::on_destroy() {
  // Clears the pointer only if it still names this object, so a handler created before this one is
  // destroyed keeps its registration.
  if (instance == this) instance = nullptr;
}

void canvas_handler::start() {
  Player->call("DriftPlay");
  // Must come before Quality(), which searches for the rendering camera below MainCamera. Without
  // a follow camera MainCamera keeps its earlier value.
  if (auto* follow = engine().find_object_of_type<FollowCamera>()) MainCamera = &follow->object();
  // DriftCounter() uses this image in every frame without a null test, so it has to be set before
  // the first update().
  driftwheelpng = driftWheel->get_component<Image>();
  Sound();
  Quality();
  close_Rate_us_popup();
  Siren = engine().find_object_of_type<policeSirens>();
  water_behave = engine().find_object_of_type<Water_behave>();
  if (Siren) Siren->SirenOffPng = SirenOffPng;
  Total_Drift_forall->text =
      std::to_string(engine().prefs().get_int(keys::kDriftCount, keys::kDriftCountDefault));
  // The result panels, the flags, the driving display and the respawn button follow the state.
  state_ = PlayState{};
  // A fresh PlayState has loading set, so this shows the scene as still under its start cover;
  // DummyLoadingOff() clears the flag and applies again.
  apply();
  set_minimap_canvas(false);
  invoke<&canvas_handler::DummyLoadingOff>(2.0);
  if (Music) Music->set_enabled(false);
  if (auto* ads = AdmobManager::instance) {
    ads->HideBannerAd();
    ads->RequestInterstitial(false);
    ads->RequestBanner(ads_sdk::AdSize::medium_rectangle(), ads_sdk::AdPosition::top_left, true);
  }
  if (auto* vrel = Vrel_Manager::Instance) vrel->ResetMainBanners();
}

// Switches only the Canvas component of the minimap's second child. The minimap object keeps its
// active flag, so minimap_shown() does not notice the change.
void canvas_handler::set_minimap_canvas(bool on) {
  if (GameObject* second = minimap->child(1))
    if (auto* c = second->get_component<Canvas>()) c->set_enabled(on);
}

void canvas_handler::DummyLoadingOff() {
  set_minimap_canvas(true);
  state_.loading = false;
  apply();
}

void canvas_handler::update() {
  if (input().back_key_down()) back_key();
  if (CarController* car = player_controller()) {
    // Formatted again only when the shown number changes.
    const long kmh = std::lround(car->speed_kmh());
    // shown_kmh_ starts at 0, the same as a standing car, so the empty-text test is what forces
    // the first formatting. The speed is rounded and padded to two digits: 7.4 shows as 07 and
    // 123.6 as 124.
    if (kmh != shown_kmh_ || speed_shown_[0] == 0) {
      std::snprintf(speed_shown_, sizeof speed_shown_, "%02ld", kmh);
      shown_kmh_ = kmh;
    }
    speed_text->text = speed_shown_;
  }
  DriftCounter();
}

void canvas_handler::play_click() {
  play_once(btn_click);
}

void canvas_handler::play_once(const ClipRef& clip) {
  // No camera, or a camera without an audio source, means the clip is skipped silently.
  if (!MainCamera) return;
  if (auto* source = MainCamera->get_component<AudioSource>()) source->play_one_shot(clip, 1);
}

void canvas_handler::back_key() {
  // An overlay takes the key before the phase is looked at. The pause and the quit question close
  // by the same toggles that opened them, and the empty tank swallows the key.
  switch (state_.overlay) {
    case PlayOverlay::paused:
      Pause_Resume();
      return;
    // The quit question opened from the pause panel goes back to it, still paused.
    case PlayOverlay::quit_asked:
    case PlayOverlay::quit_over_pause:
      Quit();
      return;
    case PlayOverlay::fuel_out:
      return;
    case PlayOverlay::none:
      break;
  }
  if (state_.back_key_quits()) Quit();
}

void canvas_handler::Pause_Resume() {
  play_click();
  if (state_.overlay == PlayOverlay::paused)
    set_overlay(PlayOverlay::none);
  else
    set_overlay(PlayOverlay::paused);
}

// Works as a toggle that remembers where it was opened: from the game it goes to quit_asked and
// back to none, from the pause to quit_over_pause and back to paused. Returning to none from the
// second form would restart the clock behind the player's back.
void canvas_handler::Quit() {
  switch (state_.overlay) {
    case PlayOverlay::quit_asked:
      set_overlay(PlayOverlay::none);
      break;
    case PlayOverlay::quit_over_pause:
      set_overlay(PlayOverlay::paused);
      break;
    case PlayOverlay::paused:
      set_overlay(PlayOverlay::quit_over_pause);
      break;
    default:
      set_overlay(PlayOverlay::quit_asked);
      break;
  }
  play_click();
}

void canvas_handler::Quit_Yes() {
  play_click();
  engine().quit();
}

void canvas_handler::Back_to_Garage() {
  play_click();
  engine().load_scene(progress::kGarageScene);
}

void canvas_handler::Sound() {
  // The setting is a switch, not a level: any stored value other than 0 gives full volume.
  const int on = engine().prefs().get_int(keys::kAudioVolume, keys::kAudioVolumeDefault);
  engine().audio().set_listener_volume(on != 0 ? 1.0f : 0.0f);
}

void canvas_handler::Quality() {
  const std::string q = engine().prefs().get_string(keys::kQuality, keys::kQualityDefault);
  Camera* cam = nullptr;
  // The rendering camera is expected two levels down, as the first child of the first child. If
  // that chain is broken the label still changes but the rendering path stays as it was.
  if (MainCamera)
    if (GameObject* first = MainCamera->child(0))
      if (GameObject* rendered = first->child(0)) cam = rendered->get_component<Camera>();
  // A stored value that is neither low nor high changes nothing, neither camera nor label.
  if (q == keys::kQualityLow) {
    if (cam) cam->rendering_path = RenderingPath::vertex_lit;
    camera_status->text = progress::text("play.quality_low");
    camera_status->color = {0, 1, 0, 1};
  } else if (q == keys::kQualityHigh) {
    if (cam) cam->rendering_path = RenderingPath::forward;
    camera_status->text = progress::text("play.quality_high");
    camera_status->color = {1, 0, 0, 1};
  }
}

void canvas_handler::Check_Camera() {
  auto& prefs = engine().prefs();
  const bool low = prefs.get_string(keys::kQuality, keys::kQualityDefault) == keys::kQualityLow;
  // Stored before Quality() runs, because Quality() reads the preference back instead of taking an
  // argument. Any value other than low turns into low.
  prefs.set_string(keys::kQuality, low ? keys::kQualityHigh : keys::kQualityLow);
  Quality();
}

void canvas_handler::ResetCar() {
  Player->call("reset_car");
}

void canvas_handler::PoliceSiren() {
  if (Siren) Siren->AlarmSet();
}

bool canvas_handler::minimap_shown() const {
  return minimap && minimap->active_self();
}

void canvas_handler::MinimapShow() {
  // Only the wish is stored here; apply() weighs it against the state, so asking for the map does
  // not by itself make it visible.
  minimap_wanted_ = true;
  apply();
}
void canvas_handler::MinimapHide() {
  minimap_wanted_ = false;
  apply();
}
void canvas_handler::activeArrow() {
  Arrow->set_active(true);
}
void canvas_handler::DeactiveArrow() {
  Arrow->set_active(false);
}

void canvas_handler::Find_Arrow_target() {
  if (auto* follower = Arrow->get_component<LookAtFollower>()) follower->find_target();
}

void canvas_handler::close_Rate_us_popup() {
  if (Rate_us_popup_panel) Rate_us_popup_panel->set_active(false);
}

std::span<const Operation> canvas_handler::operations() const {
  // Static, so the returned span stays valid after the call. The entries all take no arguments; an
  // operation with a parameter, such as EnterTrack(), is not in the table.
  static constexpr std::array ops{
      op<&canvas_handler::Pause_Resume>("Pause_Resume"),
      op<&canvas_handler::Quit>("Quit"),
      op<&canvas_handler::Quit_Yes>("Quit_Yes"),
      op<&canvas_handler::Back_to_Garage>("Back_to_Garage"),
      op<&canvas_handler::Sound>("Sound"),
      op<&canvas_handler::Quality>("Quality"),
      op<&canvas_handler::Check_Camera>("Check_Camera"),
      op<&canvas_handler::ResetCar>("ResetCar"),
      op<&canvas_handler::PoliceSiren>("PoliceSiren"),
      op<&canvas_handler::MinimapShow>("MinimapShow"),
      op<&canvas_handler::MinimapHide>("MinimapHide"),
      op<&canvas_handler::activeArrow>("activeArrow"),
      op<&canvas_handler::DeactiveArrow>("DeactiveArrow"),
      op<&canvas_handler::Find_Arrow_target>("Find_Arrow_target"),
      op<&canvas_handler::DummyLoadingOff>("DummyLoadingOff"),
      op<&canvas_handler::close_Rate_us_popup>("close_Rate_us_popup"),
      op<&canvas_handler::DriftCounter>("DriftCounter"),
      op<&canvas_handler::offANimator>("offANimator"),
      op<&canvas_handler::Go_btn_on>("Go_btn_on"),
      op<&canvas_handler::Go>("Go"),
      op<&canvas_handler::GO_later>("GO_later"),
      op<&canvas_handler::Mission_Environment_Active>("Mission_Environment_Active"),
      op<&canvas_handler::Abort>("Abort"),
      op<&canvas_handler::Continue>("Continue"),
      op<&canvas_handler::Restart_Mission>("Restart_Mission"),
      op<&canvas_handler::Mission_complete_sound>("Mission_complete_sound"),
      op<&canvas_handler::Mission_Failed_sound>("Mission_Failed_sound"),
      op<&canvas_handler::Mission_Assign_sound>("Mission_Assign_sound"),
      op<&canvas_handler::Beep_sound>("Beep_sound"),
      op<&canvas_handler::LaterOn>("LaterOn"),
      op<&canvas_handler::Go_track>("Go_track"),
      op<&canvas_handler::later_off>("later_off"),
      op<&canvas_handler::AbortTrack>("AbortTrack"),
      op<&canvas_handler::Exit_track>("Exit_track"),
      op<&canvas_handler::respawn_for_restart>("respawn_for_restart"),
      op<&canvas_handler::respawn_for_Pause>("respawn_for_Pause"),
      op<&canvas_handler::ChangePos>("ChangePos"),
      op<&canvas_handler::respawn_for_FallingInWater>("respawn_for_FallingInWater"),
      op<&canvas_handler::Black_screen_off>("Black_screen_off"),
      op<&canvas_handler::Rate_us_popup>("Rate_us_popup"),
      op<&canvas_handler::Rate_us_popup_yes>("Rate_us_popup_yes"),
      op<&canvas_handler::Rate_us_popup_NoThanks>("Rate_us_popup_NoThanks"),
      op<&canvas_handler::RateUs>("RateUs"),
      op<&canvas_handler::show_admob>("show_admob"),
  };
  return ops;
}

// The tuning panel covers the minimap while it is open.
void canvas_handler::customization_shown(bool open) {
  tuning_open_ = open;
  // Closing the tuning panel also overrides an earlier MinimapHide(), so a map the player had
  // hidden is wanted again.
  if (!open) minimap_wanted_ = true;
  apply();
}

}  // namespace dravoline

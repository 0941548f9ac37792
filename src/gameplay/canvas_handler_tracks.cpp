// The play controller's drift tracks: the track form of the mission panel, the move onto the
// track's entry point with its music, and the way out behind the black cover.

#include <string>

#include "ads/AdmobManager.h"
#include "gameplay/canvas_handler.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextAnimation.h"
#include "progress/PrefKeys.h"
#include "promo/Vrel_Manager.h"
#include "world/policeSirens.h"

namespace dravoline {

namespace keys = progress;

namespace {
// Indexes for set_group. Go_track brings up the wait group while the car is moved, and LaterOn
// replaces it with the start group.
constexpr int kWaitGroup = 0, kStartGroup = 1, kTrackGroup = 2;

// Track numbers count from 1 and the array from 0, so track 2 reads entry 1. A number out of
// range, an empty entry and a point without an audio source all give null, which leaves callers
// one test to make.
AudioSource* track_music(const std::array<GameObject*, 3>& points, int track) {
  if (track < 1 || track > 3) return nullptr;
  GameObject* p = points[static_cast<std::size_t>(track - 1)];
  return p ? p->get_component<AudioSource>() : nullptr;
}
}  // namespace

// Runs when trackActivation's 2 s delay ends. The claim can be cleared because the panel itself
// goes up below.
void canvas_handler::EnterTrack(int TrackNo) {
  panel_claimed_ = false;
  auto& prefs = engine().prefs();
  const std::string key = keys::track_key(TrackNo);
  // Marks the track as unlocked, writing only when the mark is not there yet; LaterOn checks the
  // same key.
  if (prefs.get_int(key, 0) != 1) prefs.set_int(key, 1);
  mission_Assign_panel->set_active(true);
  show_start_form(true);
  if (auto* anim = Mission_des_text->object().get_component<TextAnimation>()) {
    anim->set_text("Welcome to drift world.Dare your driving skills.Enjoy the ride.");
    anim->reset();
    anim->play(2);
  }
  engine().log().write("unlocked............................");
  set_group(kStartGroup, false);
  set_group(kTrackGroup, false);
  GamePlay->set_active(false);
  mission_no_text->text = std::to_string(TrackNo);
  if (auto* vrel = Vrel_Manager::Instance) vrel->ResetMainBanners();
  // Must be set before LaterOn fires, as that and all later track steps read the number from here.
  track = TrackNo;
  // Restarts the 5 s wait, so that a call left from an earlier entry cannot bring up the start
  // group early.
  cancel_invoke("LaterOn");
  invoke("LaterOn", 5.0);
  if (auto* ads = AdmobManager::instance) ads->ShowBannerAd();
}

void canvas_handler::LaterOn() {
  if (engine().prefs().get_int(keys::track_key(track), 0) != 1) return;
  set_group(kStartGroup, true);
  set_group(kTrackGroup, false);
  set_group(kWaitGroup, false);
}

void canvas_handler::Go_track() {
  // A zone named other than 1-3 has no track to go to: the start leaves the panel instead.
  if (track < 1 || track > 3) {
    AbortTrack();
    return;
  }
  place_player_at(*trackStartPoint[static_cast<std::size_t>(track - 1)]);
  set_group(kWaitGroup, true);
  set_group(kStartGroup, false);
  set_group(kTrackGroup, false);
  // The button's active state is also the flag that on_track reads, so showing it puts the player
  // on the track.
  ExittrackBtn->set_active(true);
  invoke("later_off", 2.0);
  if (auto* ads = AdmobManager::instance) ads->HideBannerAd();
}

// Ends the 2 s wait of Go_track: the panel closes, and the engine and follow camera that the entry
// zone turned off come back.
void canvas_handler::later_off() {
  mission_Assign_panel->set_active(false);
  GamePlay->set_active(true);
  engine_start();
  set_follow(true);
  if (AudioSource* music = track_music(trackStartPoint, track)) {
    // end_track_state disables this source, so a second visit has to enable it before playing.
    music->set_enabled(true);
    music->play();
  }
  if (Music) Music->set_enabled(false);
  if (Siren) Siren->AlarmOff();
}

// Gives control back where the car stands, undoing the stop made at the entry zone without moving
// the car.
void canvas_handler::AbortTrack() {
  play_click();
  // Its delayed start group must not turn up on a later mission panel.
  cancel_invoke("LaterOn");
  set_follow(true);
  mission_Assign_panel->set_active(false);
  GamePlay->set_active(true);
  engine_start();
  if (auto* vrel = Vrel_Manager::Instance) vrel->ResetMainBanners();
  if (auto* ads = AdmobManager::instance) ads->HideBannerAd();
}

// Hiding the button makes on_track false at once, while the music plays on until playerExit
// finishes 2.5 s later.
void canvas_handler::Exit_track() {
  blackScreen->set_active(true);
  engine_stop();
  set_follow(false);
  ExittrackBtn->set_active(false);
  start_routine(playerExit());
}

bool canvas_handler::on_track() const {
  return ExittrackBtn && ExittrackBtn->active_self();
}

// Reverses the sound changes of later_off. It needs track to still hold the number of the track
// being left, or the wrong music would be switched off.
void canvas_handler::end_track_state() {
  ExittrackBtn->set_active(false);
  if (AudioSource* music = track_music(trackStartPoint, track)) music->set_enabled(false);
  if (Siren) Siren->AlarmOn();
  if (Music) Music->set_enabled(true);
}

Routine canvas_handler::playerExit() {
  co_await wait_seconds{1.5};
  // A number outside 1-3 skips only the move; the cover, camera and engine are still restored.
  if (track >= 1 && track <= 3)
    place_player_at(*trackExitPoint[static_cast<std::size_t>(track - 1)]);
  set_follow(true);
  co_await wait_seconds{1};
  blackScreen->set_active(false);
  engine_start();
  end_track_state();
}

}  // namespace dravoline

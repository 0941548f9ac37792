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
#include "progress/Texts.h"
#include "promo/Vrel_Manager.h"
#include "world/policeSirens.h"

namespace dravoline {

namespace keys = progress;

namespace {

// Takes the player from a track's start zone through its panel onto the track and out again. A
// claim reserves the shared panel, EnterTrack opens it, LaterOn enables the start after 5 s, and
// Go_track places the car, with later_off beginning the drive 2 s later. LaterOn and later_off
// check the phase again because the panel may have been left meanwhile. Track numbers run from 1
// to 3, so array lookups subtract one.
AudioSource* track_music(const std::array<GameObject*, 3>& points, int track) {
  if (track < 1 || track > 3) return nullptr;
  GameObject* p = points[static_cast<std::size_t>(track - 1)];
  return p ? p->get_component<AudioSource>() : nullptr;
}
}  // namespace

bool canvas_handler::claim_track_panel(const GameObject& zone, int track_no) {
  if (!state_.zone_may_claim()) return false;
  // Set before move_to, which reads it to decide whether the follow camera stops.
  state_.for_track = true;
  claimed_ = track_no;
  claimed_zone_at_ = zone.position();
  // Remembers which side the car came from, for put_back_beside_track_zone if the start is called
  // off.
  claimed_from_ = Player ? Player->position() : zone.position();
  return move_to(PlayPhase::zone_claimed);
}

void canvas_handler::open_claimed_track_panel(int track_no) {
  // The claim can lapse during the zone's delay, for example when a pause respawn returns the
  // phase to roaming.
  if (state_.phase != PlayPhase::zone_claimed || !state_.for_track || claimed_ != track_no) {
    engine().log().write("Play: the panel of track " + std::to_string(track_no) +
                         " is no longer claimed");
    return;
  }
  EnterTrack(track_no);
}

void canvas_handler::EnterTrack(int TrackNo) {
  // Tested ahead of the preference write, so a refused panel does not unlock the track.
  if (!may_move(PlayPhase::track_panel)) return;
  auto& prefs = engine().prefs();
  const std::string key = keys::track_key(TrackNo);
  if (prefs.get_int(key, 0) != 1) prefs.set_int(key, 1);
  state_.for_track = true;
  move_to(PlayPhase::track_panel);
  if (auto* anim = Mission_des_text->object().get_component<TextAnimation>()) {
    anim->set_text(progress::text("play.track_welcome"));
    anim->reset();
    anim->play(2);
  }
  engine().log().write("unlocked............................");
  // A track has no stars; the last mission panel's must not stay up.
  Stars_on_Massign(0);
  mission_no_text->text = std::to_string(TrackNo);
  if (auto* vrel = Vrel_Manager::Instance) vrel->ResetMainBanners();
  track = TrackNo;
  // A call left from an earlier panel would enable this one's start too soon.
  cancel_invoke<&canvas_handler::LaterOn>();
  invoke<&canvas_handler::LaterOn>(5.0);
  if (auto* ads = AdmobManager::instance) ads->ShowBannerAd();
}

void canvas_handler::LaterOn() {
  if (state_.phase != PlayPhase::track_panel) return;
  if (engine().prefs().get_int(keys::track_key(track), 0) != 1) return;
  state_.ready = true;
  apply();
}

void canvas_handler::Go_track() {
  if (state_.phase != PlayPhase::track_panel || !state_.ready) return;
  // A zone named other than 1-3 has no track to go to: the start leaves the panel instead.
  if (track < 1 || track > 3) {
    AbortTrack();
    return;
  }
  // The camera stays off from the claim until later_off reaches on_track, so it does not follow
  // the jump to the entry point.
  move_to(PlayPhase::entering_track);
  place_player_at(*trackStartPoint[static_cast<std::size_t>(track - 1)]);
  invoke<&canvas_handler::later_off>(2.0);
  if (auto* ads = AdmobManager::instance) ads->HideBannerAd();
}

void canvas_handler::later_off() {
  if (state_.phase != PlayPhase::entering_track) return;
  move_to(PlayPhase::on_track);
  if (AudioSource* music = track_music(trackStartPoint, track)) {
    music->set_enabled(true);
    music->play();
  }
  if (Music) Music->set_enabled(false);
  if (Siren) Siren->AlarmOff();
}

void canvas_handler::AbortTrack() {
  play_click();
  leave_panel();
}

void canvas_handler::put_back_beside_track_zone() {
  Vec3 side = claimed_from_ - claimed_zone_at_;
  side.y = 0;
  // Within half a unit of the zone the direction is too weak to use, so -z stands in. Otherwise, a
  // zone at the origin and a car from (3, 0, 4) give (0.6, 0, 0.8), and the car lands at (6, 1,
  // 8).
  side = glm::length(side) > 0.5f ? glm::normalize(side) : Vec3{0, 0, -1};
  place_player(claimed_zone_at_ + side * 10.0f + Vec3{0, 1, 0}, claimed_zone_at_);
}

void canvas_handler::Exit_track() {
  if (state_.phase != PlayPhase::on_track || state_.move != PlayMove::none ||
      state_.overlay != PlayOverlay::none)
    return;
  // Recording the move before the routine starts hides the exit button and makes a second call
  // return early.
  begin_move(PlayMove::track_exit);
  start_routine(playerExit());
}

bool canvas_handler::on_track() const {
  return state_.on_track();
}

// Shared by playerExit and ChangePos; it restores the roaming sound but leaves any move and its
// cover to the caller.
void canvas_handler::end_track_state() {
  if (AudioSource* music = track_music(trackStartPoint, track)) music->set_enabled(false);
  if (Siren) Siren->AlarmOn();
  if (Music) Music->set_enabled(true);
  if (state_.on_track()) move_to(PlayPhase::roaming);
}

Routine canvas_handler::playerExit() {
  co_await wait_seconds{1.5};
  if (track >= 1 && track <= 3)
    place_player_at(*trackExitPoint[static_cast<std::size_t>(track - 1)]);
  car_placed();
  co_await wait_seconds{1};
  // The track is ended while the cover is still up; end_move then lowers it on a scene already
  // back in roaming.
  end_track_state();
  end_move();
}

}  // namespace dravoline

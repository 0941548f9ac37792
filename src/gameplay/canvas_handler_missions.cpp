// The play controller's mission flow: the mission panel opened by a start zone, the start, the
// result panels with their reward and stored stars, and the way back to free roam.

#include <string>

#include "ads/AdmobManager.h"
#include "gameplay/canvas_handler.h"
#include "missions/DisplayText.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextAnimation.h"
#include "platform/vehicle/FollowCamera.h"
#include "progress/PrefKeys.h"
#include "progress/Texts.h"
#include "promo/Vrel_Manager.h"

namespace dravoline {

namespace keys = progress;

namespace {

void set_value_and_label(GameObject* display, const std::string& value, const std::string& label) {
  set_display_text(display, 0, value);
  set_display_text(display, 1, label);
}

// Shows exactly the picture for `count` stars (1-3) and hides the others; any other count hides
// all three.
void show_stars(const std::array<GameObject*, 3>& pictures, int count) {
  for (int k = 0; k < 3; ++k)
    if (GameObject* p = pictures[static_cast<std::size_t>(k)]) p->set_active(k == count - 1);
}

}  // namespace

void canvas_handler::show_start_form(bool for_track) {
  if (panel_title)
    panel_title->text = progress::text(for_track ? "play.drift_track" : "play.mission");
  if (mission_start_controls) mission_start_controls->set_active(!for_track);
  if (track_start_controls) track_start_controls->set_active(for_track);
}

bool canvas_handler::claim_mission_panel(int mission) {
  if (!valid_mission(mission) || !state_.zone_may_claim()) return false;
  state_.for_track = false;
  claimed_ = mission;
  return move_to(PlayPhase::zone_claimed);
}

void canvas_handler::open_claimed_mission_panel(int mission) {
  if (state_.phase != PlayPhase::zone_claimed || state_.for_track || claimed_ != mission) {
    engine().log().write("Play: the panel of mission " + std::to_string(mission + 1) +
                         " is no longer claimed");
    return;
  }
  Mission_Assign_panel(mission);
}

void canvas_handler::set_group(int group, bool on) {
  if (GameObject* groups = mission_Assign_panel->child(0))
    if (GameObject* g = groups->child(static_cast<std::size_t>(group))) g->set_active(on);
}

void canvas_handler::Mission_Assign_panel(int i) {
  // Only the scene's zones call this; a number outside its arrays would later be stored as the
  // mission to spawn at and read past them.
  if (!valid_mission(i) || !may_move(PlayPhase::mission_panel)) return;
  state_.for_track = false;
  mission_no = i;
  move_to(PlayPhase::mission_panel);
  Mission_description(i);
  // The stars are the zone's to show; until it does, none from an earlier panel stay up.
  Stars_on_Massign(0);
  cancel_invoke<&canvas_handler::Go_btn_on>();
  // A track panel's delayed start group belongs to that panel.
  cancel_invoke<&canvas_handler::LaterOn>();
  invoke<&canvas_handler::Go_btn_on>(6.0);
  if (auto* ads = AdmobManager::instance) ads->ShowBannerAd();
}

void canvas_handler::Mission_description(int i) {
  if (i >= 0 && i < static_cast<int>(Mission_description_string.size())) {
    if (auto* anim = Mission_des_text->object().get_component<TextAnimation>()) {
      anim->set_text(Mission_description_string[static_cast<std::size_t>(i)]);
      anim->play(0);
    } else {
      Mission_des_text->text = Mission_description_string[static_cast<std::size_t>(i)];
    }
  }
  mission_no_text->text = std::to_string(i + 1);
}

void canvas_handler::Stars_on_Massign(int i) {
  show_stars(stars_MAssign, i);
}

void canvas_handler::Go_btn_on() {
  if (state_.phase != PlayPhase::mission_panel) return;
  state_.ready = true;
  apply();
  engine().prefs().set_int(keys::kLastMissionplayed, mission_no);
}

void canvas_handler::Go() {
  play_click();
  if (state_.phase != PlayPhase::mission_panel || !state_.ready) return;
  move_to(PlayPhase::starting);
  // The track missions begin on their track's entry point.
  if (mission_no >= 6 && mission_no <= 8)
    if (GameObject* point = trackStartPoint[static_cast<std::size_t>(mission_no - 6)])
      place_player_at(*point);
  invoke<&canvas_handler::GO_later>(2.0);
  if (Music) Music->set_enabled(true);
}

void canvas_handler::GO_later() {
  if (state_.phase != PlayPhase::starting) return;
  M_Assign_obj[static_cast<std::size_t>(mission_no)]->set_active(false);
  Mission_Environment_Active();
  // The map stays hidden for the mission unless the player brings it back.
  minimap_wanted_ = false;
  move_to(PlayPhase::running);
  if (auto* ads = AdmobManager::instance) ads->HideBannerAd();
  if (auto* vrel = Vrel_Manager::Instance) vrel->ResetMainBanners();
}

void canvas_handler::Mission_Environment_Active() {
  // No sum carries over from the last mission, whatever the environment holds.
  DriftAmountForMission = 0;
  mission_environment[static_cast<std::size_t>(mission_no)]->set_active(true);
  if (mission_no >= 0 && mission_no < static_cast<int>(counts_drift.size()) &&
      counts_drift[static_cast<std::size_t>(mission_no)]) {
    CalculateDriftForMissionBool = true;
    MAxDistanceTextObj->set_active(true);
    set_value_and_label(MAxDistanceTextObj, "00", "DriftPoints: ");
  }
}

void canvas_handler::Abort() {
  play_click();
  leave_panel();
}

void canvas_handler::leave_panel() {
  const PlayPhase was = state_.phase;
  if (!state_.panel_up()) return;
  cancel_invoke<&canvas_handler::Go_btn_on>();
  cancel_invoke<&canvas_handler::LaterOn>();
  // The panel's wait group offers the abort too, so it can come during a start's last 2 s: the
  // start is called off as well, and a car already put on its track goes back beside the zone.
  if (was == PlayPhase::starting) {
    cancel_invoke<&canvas_handler::GO_later>();
    if (Music) Music->set_enabled(false);
    if (mission_no >= 6 && mission_no <= 8) {
      const Vec3 zone = M_Assign_obj[static_cast<std::size_t>(mission_no)]->position();
      place_player(zone + spawn_offset(mission_no), zone);
    }
  }
  if (was == PlayPhase::entering_track) {
    cancel_invoke<&canvas_handler::later_off>();
    put_back_beside_track_zone();
  }
  minimap_wanted_ = true;
  move_to(PlayPhase::roaming);
  if (auto* vrel = Vrel_Manager::Instance) vrel->ResetMainBanners();
  if (auto* ads = AdmobManager::instance) ads->HideBannerAd();
}

void canvas_handler::Mission_Completed_Fn(int stars_won) {
  if (state_.phase != PlayPhase::running) return;
  if (MAxDistanceTextObj->active_self()) MAxDistanceTextObj->set_active(false);
  state_.won = true;
  move_to(PlayPhase::result);
  Stars_on_Complete_Mission(stars_won);
  M_Assign_obj[static_cast<std::size_t>(mission_no)]->set_active(true);
  CalculateDriftForMissionBool = false;

  auto& prefs = engine().prefs();
  const int reward = 200 * stars_won;
  prefs.set_int(
      keys::kDriftCount,
      keys::saturating_add(prefs.get_int(keys::kDriftCount, keys::kDriftCountDefault), reward));
  Total_Drift_forall->text =
      std::to_string(prefs.get_int(keys::kDriftCount, keys::kDriftCountDefault));
  cash_on_MC->text = progress::text_with("play.you_won", {std::to_string(reward)});
  prefs.set_int(keys::kLastMissionplayed, mission_no == 9 ? 0 : mission_no + 1);

  const int stop = prefs.get_int(keys::kStopPopup, keys::kStopPopupDefault);
  if (stop == 0) {
    Rate_us_popup();
  } else if (stop == 1 &&
             prefs.get_int(keys::kLastMissionplayed, keys::kLastMissionplayedDefault) == 9) {
    // The second offer goes straight to the rating page, without its second control.
    if (GameObject* page = Rate_us_popup_panel->child(1))
      if (GameObject* second = page->child(1)) second->set_active(false);
    Rate_us_popup_yes();
  }
  if (MainCamera) MainCamera->set_position(MainCamera->position() + Vec3{0, 10, 0});
  if (Music) Music->set_enabled(false);
  if (auto* ads = AdmobManager::instance; ads && ads->IsInterstitialReady())
    start_routine(wait_advert());
}

void canvas_handler::mark_mission_won() {
  if (state_.phase != PlayPhase::running) return;
  state_.win_marked = true;
  Mission_Completed_bool = state_.mission_completed();
}

void canvas_handler::Stars_on_Complete_Mission(int i) {
  show_stars(stars, i);
  if (i >= 1 && i <= 3) Star_Got(i);
}

void canvas_handler::Star_Got(int i) {
  if (mission_no < 0 || mission_no > 19) return;
  auto& prefs = engine().prefs();
  const std::string key = keys::star_key(mission_no);
  const int stored = prefs.get_int(key, keys::kStarNeverCompleted);
  if (stored < i || stored == keys::kStarNeverCompleted) prefs.set_int(key, i);
}

void canvas_handler::Mission_Failed_Fn() {
  if (state_.phase != PlayPhase::running) return;
  if (MAxDistanceTextObj->active_self()) MAxDistanceTextObj->set_active(false);
  state_.won = false;
  move_to(PlayPhase::result);
  M_Assign_obj[static_cast<std::size_t>(mission_no)]->set_active(true);
  CalculateDriftForMissionBool = false;
  engine().prefs().set_int(keys::kLastMissionplayed, mission_no);
  if (Music) Music->set_enabled(false);
  if (auto* ads = AdmobManager::instance; ads && ads->IsInterstitialReady())
    start_routine(wait_advert());
}

void canvas_handler::Continue() {
  play_click();
  if (state_.phase != PlayPhase::result) return;
  if (fail_reason_text) fail_reason_text->text.clear();
  mission_environment[static_cast<std::size_t>(mission_no)]->set_active(false);
  // One move behind one cover: a respawn already under way (a pause respawn, the water's) gives
  // way to this one instead of moving the car a second time.
  cancel_respawns();
  minimap_wanted_ = true;
  arm_move(PlayMove::back_from_result);
  move_to(PlayPhase::roaming);
  invoke<&canvas_handler::respawn_for_restart>(1.5);
  if (auto* vrel = Vrel_Manager::Instance) vrel->ResetMainBanners();
}

void canvas_handler::Restart_Mission() {
  play_click();
  Continue();
}

void canvas_handler::Mission_complete_sound() {
  play_once(MC_sound);
}
void canvas_handler::Mission_Failed_sound() {
  play_once(MF_sound);
}
void canvas_handler::Mission_Assign_sound() {
  play_once(MAssign_sound);
}
void canvas_handler::Beep_sound() {
  play_once(beep);
}

}  // namespace dravoline

// The play controller's state: the one place that moves the play scene from phase to phase and
// the one place that turns the state into what the player sees (panels, the driving display,
// the minimap, the black cover), the car's engine, the clock and the mission flags.

#include <string>

#include "gameplay/canvas_handler.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/CarController.h"

namespace dravoline {

namespace {
constexpr int kWaitGroup = 0, kStartGroup = 1, kTrackGroup = 2;
}

bool canvas_handler::may_move(PlayPhase to) {
  if (PlayState::allowed(state_.phase, to)) return true;
  engine().log().write("Play: no move from " + std::string(phase_name(state_.phase)) + " to " +
                       std::string(phase_name(to)));
  return false;
}

bool canvas_handler::move_to(PlayPhase to) {
  if (!may_move(to)) return false;
  state_.phase = to;
  state_.ready = false;
  if (to != PlayPhase::running) state_.win_marked = false;
  // The follow camera waits while a zone holds the car for a track and while a mission's start
  // puts the car on one; driving again brings it back. A result leaves it as the mission left it.
  if (to == PlayPhase::zone_claimed && state_.for_track) set_follow(false);
  if (to == PlayPhase::starting && mission_no >= 6 && mission_no <= 8) set_follow(false);
  if (to == PlayPhase::roaming || to == PlayPhase::running || to == PlayPhase::on_track)
    set_follow(true);
  apply();
  return true;
}

bool canvas_handler::set_overlay(PlayOverlay to) {
  if (state_.overlay == to) return true;
  if (!state_.overlay_allowed(to)) {
    engine().log().write("Play: no " + std::string(overlay_name(to)) + " over " +
                         std::string(overlay_name(state_.overlay)) + " in " +
                         std::string(phase_name(state_.phase)));
    return false;
  }
  const bool was_muted =
      state_.overlay == PlayOverlay::paused || state_.overlay == PlayOverlay::quit_over_pause;
  state_.overlay = to;
  const bool muted = to == PlayOverlay::paused || to == PlayOverlay::quit_over_pause;
  // The pause mutes everything; the quit question alone leaves the sound as it is.
  if (muted && !was_muted) engine().audio().set_listener_volume(0);
  if (!muted && was_muted) Sound();
  apply();
  return true;
}

void canvas_handler::arm_move(PlayMove why) {
  state_.move = why;
  state_.placed = false;
  // The water shows its splash first and raises the cover a second later.
  state_.cover_up = why != PlayMove::water;
  if (why == PlayMove::track_exit || why == PlayMove::water) set_follow(false);
}

void canvas_handler::begin_move(PlayMove why) {
  arm_move(why);
  apply();
}

void canvas_handler::car_placed() {
  if (state_.move == PlayMove::none) return;
  state_.placed = true;
  set_follow(true);
  apply();
}

void canvas_handler::end_move() {
  state_.move = PlayMove::none;
  state_.placed = false;
  state_.cover_up = false;
  apply();
}

void canvas_handler::fuel_ran_out() {
  set_overlay(PlayOverlay::fuel_out);
}

void canvas_handler::fuel_refilled() {
  if (state_.overlay == PlayOverlay::fuel_out) set_overlay(PlayOverlay::none);
}

void canvas_handler::water_step(WaterStep step) {
  switch (step) {
    case WaterStep::fell:
      begin_move(PlayMove::water);
      break;
    case WaterStep::covered:
      if (state_.move != PlayMove::water) return;
      state_.cover_up = true;
      apply();
      break;
    case WaterStep::placed:
      if (state_.move == PlayMove::water) car_placed();
      break;
    case WaterStep::done:
      if (state_.move == PlayMove::water) end_move();
      break;
  }
}

void canvas_handler::set_ad_break(bool on) {
  state_.ad_break = on;
  apply();
}

void canvas_handler::apply() {
  const PlayState& s = state_;
  mission_continue = s.mission_continue();
  Mission_Completed_bool = s.mission_completed();
  Mission_failed_bool = s.mission_failed();

  StartDummyLoading->set_active(s.loading);
  const bool panel = s.panel_up();
  if (panel) {
    const bool waiting =
        !s.ready || s.phase == PlayPhase::starting || s.phase == PlayPhase::entering_track;
    set_group(kWaitGroup, waiting);
    set_group(kStartGroup, !waiting);
    set_group(kTrackGroup, false);
    show_start_form(s.for_track);
  }
  mission_Assign_panel->set_active(panel);
  M_complete_Panel->set_active(s.phase == PlayPhase::result && s.won);
  M_failed_Panel->set_active(s.phase == PlayPhase::result && !s.won);
  Pause_Panel->set_active(s.overlay == PlayOverlay::paused ||
                          s.overlay == PlayOverlay::quit_over_pause);
  Quit_Panel->set_active(s.overlay == PlayOverlay::quit_asked ||
                         s.overlay == PlayOverlay::quit_over_pause);
  GamePlay->set_active(s.driving_display());
  minimap->set_active(minimap_wanted_ && !tuning_open_ && s.minimap_allowed());
  respawn_for_pausebtn->set_active(s.respawn_offered());
  ExittrackBtn->set_active(s.on_track() && s.move != PlayMove::track_exit);
  blackScreen->set_active(s.move != PlayMove::none && s.cover_up);
  if (loading_advert_panel) loading_advert_panel->set_active(s.ad_break);
  engine().time().set_time_scale(s.clock_stopped() ? 0 : 1);

  if (CarController* car = player_controller()) {
    const bool on = car->engine_running || car->engine_starting();
    if (s.drivable() && !on) car->engine_start();
    if (!s.drivable() && on) car->engine_stop();
  }
}

}  // namespace dravoline

// The play controller as the missions' host: each answer is the controller's own state, panels
// and operations.

#include "gameplay/canvas_handler.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "progress/Texts.h"

namespace dravoline {

// The missions read the play scene and act on it through these calls, with the answers taken from
// the controller's current state at the moment of asking. A mission ends through complete_mission
// or fail_mission, which hand over to Mission_Completed_Fn and Mission_Failed_Fn. Both of those
// act only in the running phase, so a second ending of the same run changes nothing.
bool canvas_handler::mission_running() const {
  return state_.mission_continue();
}

bool canvas_handler::mission_completed() const {
  return state_.mission_completed();
}

bool canvas_handler::mission_failed() const {
  return state_.mission_failed();
}

void canvas_handler::complete_mission(int stars_won) {
  Mission_Completed_Fn(stars_won);
}

void canvas_handler::fail_mission(FailReason why) {
  // Checked before the text is written, so a late failure cannot put a reason on a result that is
  // already showing.
  if (state_.phase != PlayPhase::running) return;
  // Indexed by the numeric value of FailReason: the order must follow the enumerators, and a value
  // above 3 would read past the end.
  static constexpr const char* kReasons[] = {"fail.time_up", "fail.suspect_got_away",
                                             "fail.into_the_harbour", "fail.short_of_target"};
  if (fail_reason_text) fail_reason_text->text = progress::text(kReasons[static_cast<int>(why)]);
  Mission_Failed_Fn();
}

float canvas_handler::mission_drift_points() const {
  return DriftAmountForMission;
}

void canvas_handler::reset_mission_drift_points() {
  DriftAmountForMission = 0;
}

// Needs an earlier claim_mission_panel with the same number; without it the call is logged and no
// panel opens.
void canvas_handler::open_mission_panel(int mission) {
  open_claimed_mission_panel(mission);
}

// Call it after open_mission_panel, which clears the stars. 2 shows just the second picture, and a
// number outside 1 to 3 hides all three.
void canvas_handler::show_panel_stars(int stars_stored) {
  Stars_on_Massign(stars_stored);
}

GameObject* canvas_handler::camera() const {
  return MainCamera;
}

GameObject* canvas_handler::timer_display() const {
  return Timer_text_obj;
}

GameObject* canvas_handler::target_display() const {
  return DistanceTextObj;
}

GameObject* canvas_handler::progress_display() const {
  return MAxDistanceTextObj;
}

GameObject* canvas_handler::catch_bar() const {
  return bar;
}

GameObject* canvas_handler::instruction_display() const {
  return InstructionTextObj;
}

void canvas_handler::show_arrow(bool on) {
  if (on)
    activeArrow();
  else
    DeactiveArrow();
}

void canvas_handler::find_arrow_target() {
  Find_Arrow_target();
}

std::span<GameObject* const> canvas_handler::race_cars() const {
  return RaceCar;
}

void canvas_handler::play_cue(Cue cue) {
  switch (cue) {
    case Cue::complete:
      Mission_complete_sound();
      break;
    case Cue::failed:
      Mission_Failed_sound();
      break;
    case Cue::assigned:
      Mission_Assign_sound();
      break;
    case Cue::beep:
      Beep_sound();
      break;
  }
}

bool canvas_handler::tank_holds() const {
  return !state_.tank_runs();
}

// Switches the second child only; whether the minimap object itself is active is decided in
// apply().
void canvas_handler::show_minimap_view(bool on) {
  if (minimap)
    if (GameObject* view = minimap->child(1)) view->set_active(on);
}

}  // namespace dravoline

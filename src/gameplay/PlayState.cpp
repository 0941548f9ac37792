/*
 * Holds the rules of play as questions about a few shared fields: the phase, the overlay above it,
 * a move in progress, and the loading and ad flags. Two functions judge transitions, one between
 * phases and one between overlays; the others derive from the current fields what the player may
 * do or see. Nothing here changes the state, so a caller has to ask first and then make the change
 * itself.
 */
#include "gameplay/PlayState.h"

namespace dravoline {

namespace {
using P = PlayPhase;

bool one_of(P p, std::initializer_list<P> set) {
  for (P q : set)
    if (p == q) return true;
  return false;
}
}  // namespace

std::string_view phase_name(PlayPhase phase) {
  switch (phase) {
    case P::roaming:
      return "roaming";
    case P::zone_claimed:
      return "zone claimed";
    case P::mission_panel:
      return "mission panel";
    case P::starting:
      return "starting";
    case P::running:
      return "running";
    case P::result:
      return "result";
    case P::track_panel:
      return "track panel";
    case P::entering_track:
      return "entering track";
    case P::on_track:
      return "on track";
  }
  // The switch has no default, so a compiler that checks enum switches can point out a phase
  // without a name; this line catches values outside the enum.
  return "?";
}

std::string_view overlay_name(PlayOverlay overlay) {
  switch (overlay) {
    case PlayOverlay::none:
      return "none";
    case PlayOverlay::paused:
      return "paused";
    case PlayOverlay::quit_asked:
      return "quit asked";
    case PlayOverlay::quit_over_pause:
      return "quit over pause";
    case PlayOverlay::fuel_out:
      return "out of fuel";
  }
  return "?";
}

// Looks at its two arguments alone, not at the current phase. Staying in the same phase counts as
// no transition and is refused.
bool PlayState::allowed(PlayPhase from, PlayPhase to) {
  switch (from) {
    // A panel may also be opened directly, without a zone.
    case P::roaming:
      return one_of(to, {P::zone_claimed, P::mission_panel, P::track_panel});
    // A pause respawn in the zone's 2 s lets the claim go.
    case P::zone_claimed:
      return one_of(to, {P::mission_panel, P::track_panel, P::roaming});
    case P::mission_panel:
      return one_of(to, {P::starting, P::roaming});
    case P::starting:
      return one_of(to, {P::running, P::roaming});
    case P::running:
      // A run cannot drop straight back to roaming: it passes through result, which in turn leads
      // nowhere but roaming.
      return to == P::result;
    case P::result:
      return to == P::roaming;
    case P::track_panel:
      return one_of(to, {P::entering_track, P::roaming});
    case P::entering_track:
      return one_of(to, {P::on_track, P::roaming});
    case P::on_track:
      return to == P::roaming;
  }
  return false;
}

bool PlayState::overlay_allowed(PlayOverlay to) const {
  switch (to) {
    case PlayOverlay::none:
      return true;
    case PlayOverlay::paused:
      // Going back from the quit question to the pause skips the loading and phase checks, since
      // the pause was already up. A fresh pause needs pausable(), which also refuses to pause
      // twice.
      return overlay == PlayOverlay::quit_over_pause || pausable();
    case PlayOverlay::quit_asked:
      return overlay == PlayOverlay::none && back_key_quits();
    case PlayOverlay::quit_over_pause:
      return overlay == PlayOverlay::paused;
    case PlayOverlay::fuel_out:
      return tank_runs();
  }
  return false;
}

// Of the overlays only fuel_out counts here, so this stays true under a pause. During a move the
// car becomes drivable once it is placed, before the move has ended.
bool PlayState::drivable() const {
  return one_of(phase, {P::roaming, P::running, P::on_track}) && overlay != PlayOverlay::fuel_out &&
         (move == PlayMove::none || placed);
}

bool PlayState::tank_runs() const {
  // Running is left out, and overlay_allowed() relies on this for fuel_out, so the tank cannot run
  // out during a run.
  return one_of(phase, {P::roaming, P::on_track}) && overlay == PlayOverlay::none &&
         move == PlayMove::none;
}

bool PlayState::zone_may_claim() const {
  return phase == P::roaming && overlay == PlayOverlay::none && move == PlayMove::none;
}

bool PlayState::driving_display() const {
  return one_of(phase, {P::roaming, P::zone_claimed, P::running, P::on_track}) &&
         overlay == PlayOverlay::none;
}

bool PlayState::minimap_allowed() const {
  return driving_display();
}

bool PlayState::pausable() const {
  return !loading && one_of(phase, {P::roaming, P::zone_claimed, P::running, P::on_track}) &&
         overlay == PlayOverlay::none;
}

// Stricter than pausable() by the ad break alone: during one the game can still be paused, but the
// back key does not ask to quit.
bool PlayState::back_key_quits() const {
  return pausable() && !ad_break;
}

// The overlay is ignored, so the offer holds while paused; a run in progress gets none.
bool PlayState::respawn_offered() const {
  return one_of(phase, {P::roaming, P::zone_claimed, P::on_track});
}

bool PlayState::panel_up() const {
  // Starting and entering_track count too, so the panel stays up until the run or the track
  // begins, or play returns to roaming.
  return one_of(phase, {P::mission_panel, P::starting, P::track_panel, P::entering_track});
}

}  // namespace dravoline

#pragma once
// Where the play scene is: one phase of the mission and track flow, what lies over it (the pause,
// the quit question, an empty tank) and whether the car is being moved behind the black cover.
// The play controller changes it only through its one move function, which refuses what the
// table below does not allow; everything the player sees of it (panels, the driving display,
// the engine, the clock) is derived from it, never read back from the panels.

#include <cstdint>
#include <string_view>

namespace dravoline {

enum class PlayPhase : std::uint8_t {
  roaming,         // free roam
  zone_claimed,    // a start or track zone stopped the car; its panel opens 2 s later
  mission_panel,   // the mission panel: the wait group, then the start group
  starting,        // GO pressed: the mission begins 2 s later
  running,         // a mission runs
  result,          // its result panel is up
  track_panel,     // the mission panel in its track form
  entering_track,  // DRIFT pressed: the car is on the entry point, the track begins 2 s later
  on_track,        // driving a track, its exit button up
};

enum class PlayOverlay : std::uint8_t {
  none,
  paused,           // the pause panel, clock stopped, listener muted
  quit_asked,       // the quit question over the game, clock stopped
  quit_over_pause,  // the quit question opened from the pause panel
  fuel_out,         // the out-of-fuel panel
};

// Why the black cover is up while the car is moved.
enum class PlayMove : std::uint8_t { none, pause_respawn, back_from_result, track_exit, water };

std::string_view phase_name(PlayPhase phase);
std::string_view overlay_name(PlayOverlay overlay);

class PlayState {
 public:
  // Whether the phase table has a move from one phase to another.
  static bool allowed(PlayPhase from, PlayPhase to);
  // Whether an overlay may come over (or be taken off) the game in this state.
  bool overlay_allowed(PlayOverlay to) const;

  PlayPhase phase = PlayPhase::roaming;
  bool loading = true;  // the start cover of the scene's first 2 s
  PlayOverlay overlay = PlayOverlay::none;
  PlayMove move = PlayMove::none;
  bool placed = false;    // the move has set the car down; the cover is still up
  bool cover_up = false;  // the black cover is up (the water's comes a second into its move)
  bool ready = false;     // the panel shows its start group
  bool won = false;       // in result: the completion panel, else the failure panel
  // A mission component marked the win a moment before reporting it.
  bool win_marked = false;
  // The mission (0-9) or the track (its zone's number) that the zone claimed or the panel shows.
  bool for_track = false;
  bool ad_break = false;  // the "loading advert" cover before an interstitial

  // The three flags that mission components read.
  bool mission_continue() const { return phase == PlayPhase::running; }
  bool mission_completed() const {
    return (phase == PlayPhase::result && won) || (phase == PlayPhase::running && win_marked);
  }
  bool mission_failed() const { return phase == PlayPhase::result && !won; }

  // The car answers its pedals.
  bool drivable() const;
  // The tank runs down: only while the player drives freely, with nothing over the game.
  bool tank_runs() const;
  // A start or track zone may take the car.
  bool zone_may_claim() const;
  // The driving display (speed, pedals, drift meter) is shown.
  bool driving_display() const;
  // The minimap may be shown (the player may still have hidden it).
  bool minimap_allowed() const;
  // The pause key and the pause button act.
  bool pausable() const;
  // The back key opens the quit question; otherwise it acts on what is up, or does nothing.
  bool back_key_quits() const;
  // The pause panel offers the respawn.
  bool respawn_offered() const;
  // The mission panel is up, in either form.
  bool panel_up() const;
  bool on_track() const {
    return phase == PlayPhase::entering_track || phase == PlayPhase::on_track;
  }
  bool clock_stopped() const {
    return overlay == PlayOverlay::paused || overlay == PlayOverlay::quit_asked ||
           overlay == PlayOverlay::quit_over_pause;
  }
};

}  // namespace dravoline

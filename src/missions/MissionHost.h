#pragma once
// What a mission component (and the fuel, the water and the start zones) may ask of the play
// controller. The play scene's builder hands the controller to each of them as their `host`, so
// missions/ never includes gameplay/. A component made outside the play scene has no host and
// leaves the mission alone.
//
// One mission runs at a time. A run ends with one completion or one failure; the first of them
// wins and the rest are ignored.

#include <span>
#include <string>

#include "platform/core/Math.h"

namespace dravoline {

class CarController;
class GameObject;

class MissionHost {
 public:
  // The play controller's one-shot cues (`MC_sound`, `MF_sound`, `MAssign_sound`, `beep`).
  enum class Cue { complete, failed, assigned, beep };

  virtual ~MissionHost() = default;

  // The run: started and not yet judged (`mission_continue`), and the result it ended with
  // (`Mission_Completed_bool`, `Mission_failed_bool`), which holds until the player continues.
  virtual bool mission_running() const = 0;
  virtual bool mission_completed() const = 0;
  virtual bool mission_failed() const = 0;
  // The results (`Mission_Completed_Fn`, `Mission_Failed_Fn`): panels, reward, stored progress.
  // Nothing happens unless the mission runs.
  virtual void complete_mission(int stars) = 0;
  // Why a run was lost, for the failure panel.
  enum class FailReason { time_up, suspect_got_away, into_the_harbour, short_of_target };
  virtual void fail_mission(FailReason why) = 0;
  // A mission won now and reported a moment later: the clock must not fail it meanwhile.
  virtual void mark_mission_won() = 0;
  // Drift points counted since the mission started (`DriftAmountForMission`).
  virtual float mission_drift_points() const = 0;
  virtual void reset_mission_drift_points() = 0;

  // A start zone taken by the car: whether this zone may go on (its number is a mission, no
  // mission runs or has its result up, no panel is open or on its way); if so, the panel is
  // claimed for it, so another zone entered meanwhile stays quiet.
  virtual bool claim_mission_panel(int mission) = 0;
  // Opens the mission panel for a mission (`Mission_Assign_panel`) and shows its stored stars
  // there, 1-3 or 4 for never completed (`Stars_on_Massign`).
  virtual void open_mission_panel(int mission) = 0;
  virtual void show_panel_stars(int stars) = 0;

  // The player's car and its controller (never an opponent's).
  virtual GameObject* player_car() const = 0;
  virtual CarController* player_controller() const = 0;
  // The camera rig (`MainCamera`): it carries the follow controller and the source of the cues.
  virtual GameObject* camera() const = 0;

  // The heads-up displays (child 0 the value, child 1 the label): the clock (`Timer_text_obj`),
  // the target (`DistanceTextObj`), the progress (`MAxDistanceTextObj`), the catch bar (`bar`)
  // and the instruction line (`InstructionTextObj`).
  virtual GameObject* timer_display() const = 0;
  virtual GameObject* target_display() const = 0;
  virtual GameObject* progress_display() const = 0;
  virtual GameObject* catch_bar() const = 0;
  virtual GameObject* instruction_display() const = 0;

  // The direction arrow: shown or hidden, and turned to the first "LookAtTarget" left.
  virtual void show_arrow(bool on) = 0;
  virtual void find_arrow_target() = 0;
  // The three race cars (`RaceCar`).
  virtual std::span<GameObject* const> race_cars() const = 0;
  virtual void play_cue(Cue cue) = 0;

  // The water's respawn: where a car is set down beside a respawn point of a mission, and the
  // mission a point named "MStartPoint1" … "MStartPoint10" belongs to (-1 for none).
  virtual Vec3 side_offset(int mission, float height) const = 0;
  virtual int respawn_mission(const std::string& point_name) const = 0;

  // The fuel: whether the tank holds now; the tank ran dry (the fuel-end panel comes up over the
  // driving display and the car stops) and was filled again (both come back as far as the play
  // allows); the minimap's view, which the fuel-end panel covers; the "loading advert" cover of
  // an ad break.
  virtual bool tank_holds() const = 0;
  virtual void fuel_ran_out() = 0;
  virtual void fuel_refilled() = 0;
  virtual void show_minimap_view(bool on) = 0;
  virtual void show_ad_cover(bool on) = 0;

  // The water's respawn as the play sees it: the car fell in (it stops), the black cover comes
  // up, the car is set down beside a respawn point, the cover goes. The play decides whether the
  // car may drive again (not under a result panel).
  enum class WaterStep { fell, covered, placed, done };
  virtual void water_step(WaterStep step) = 0;
};

}  // namespace dravoline

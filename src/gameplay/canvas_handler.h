#pragma once
// The play scene's one controller: spawns the chosen car beside the start zone of the last
// mission played, runs the heads-up display (speed, drift meter, drift total, minimap, arrow),
// pause, quit, sound and quality settings, car reset, the siren switch and drift scoring, the
// mission flow from the start zone to the result panel, the drift tracks, the respawns behind the
// black cover, the rate prompt and the ad breaks. The code is spread over files by topic.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "gameplay/PlayState.h"
#include "missions/MissionHost.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"
#include "world/PlayLink.h"

namespace dravoline {

class AudioSource;
class CarController;
class GameObject;
class Image;
class Text;
class FollowCamera;
class Water_behave;
class policeSirens;
struct Template;

class canvas_handler : public Component, public PlayLink, public MissionHost {
 public:
  static canvas_handler* instance;
  static bool Mission_Completed_bool;
  static bool Mission_failed_bool;
  static bool mission_continue;

  GameObject* Player = nullptr;
  std::vector<const Template*> Player_to_creat;
  GameObject* position_to_creat = nullptr;
  std::vector<GameObject*> mission_environment;
  GameObject* mission_Assign_panel = nullptr;
  GameObject* Rate_us_popup_panel = nullptr;
  GameObject* fuelEndPanel = nullptr;
  GameObject* Timer_text_obj = nullptr;
  int mission_no = 0;
  GameObject* GamePlay = nullptr;
  GameObject* M_complete_Panel = nullptr;
  GameObject* M_failed_Panel = nullptr;
  GameObject* Pause_Panel = nullptr;
  GameObject* blackScreen = nullptr;
  GameObject* Arrow = nullptr;
  GameObject* minimap = nullptr;
  GameObject* Quit_Panel = nullptr;
  GameObject* loading_advert_panel = nullptr;
  GameObject* respawn_for_pausebtn = nullptr;
  GameObject* ExittrackBtn = nullptr;
  GameObject* SirenOffPng = nullptr;
  std::array<GameObject*, 3> stars{};
  std::array<GameObject*, 3> stars_MAssign{};
  std::vector<GameObject*> M_Assign_obj;
  ClipRef MC_sound, MF_sound, MAssign_sound, btn_click, beep;
  Text* speed_text = nullptr;
  Text* mission_no_text = nullptr;
  Text* Mission_des_text = nullptr;
  Text* cash_on_MC = nullptr;
  Text* camera_status = nullptr;
  std::vector<std::string> Mission_description_string;
  std::array<float, 10> Dist{};
  GameObject* respawningPoint = nullptr;
  GameObject* DistanceTextObj = nullptr;
  GameObject* MAxDistanceTextObj = nullptr;
  GameObject* bar = nullptr;
  GameObject* InstructionTextObj = nullptr;
  GameObject* StartDummyLoading = nullptr;
  std::array<GameObject*, 3> RaceCar{};
  bool candrift = false;
  float driftAmount = 0;
  float DriftAmountForMission = 0;
  GameObject* driftWheel = nullptr;
  Image* driftwheelpng = nullptr;
  int earnCoins = 0;
  Text* driftText = nullptr;
  Text* driftXText = nullptr;
  Text* Total_Drift_forall = nullptr;
  Text* CurrentCoinAdd = nullptr;
  bool allowanimator = false;
  int calculator = 0;
  std::array<GameObject*, 3> trackStartPoint{};
  std::array<GameObject*, 3> trackExitPoint{};
  int temp = 0;
  int temp2 = 0;
  GameObject* MainCamera = nullptr;
  bool CalculateDriftForMissionBool = false;
  policeSirens* Siren = nullptr;
  Water_behave* water_behave = nullptr;
  Vec3 adPosTocreat{0, 0, 0};
  AudioSource* Music = nullptr;
  bool once = false;
  Vec3 adPos{0, 0, 0};
  int track = 0;
  // The start group of the mission panel holds the mission's start controls and the track's;
  // the panel shows the set of the form it opens in.
  GameObject* mission_start_controls = nullptr;
  GameObject* track_start_controls = nullptr;
  Text* panel_title = nullptr;  // "Mission" or "Drift track" beside the number
  // The failure panel's line that says why the run was lost (empty when nobody said).
  Text* fail_reason_text = nullptr;

  // Operations of the heads-up display.
  void Pause_Resume();
  void Quit();
  void Quit_Yes();
  void Back_to_Garage();
  void Sound();
  void Quality();
  void Check_Camera();
  void ResetCar();
  void PoliceSiren();
  void MinimapShow();
  void MinimapHide();
  void activeArrow();
  void DeactiveArrow();
  void Find_Arrow_target();
  void DummyLoadingOff();
  void close_Rate_us_popup();

  // Drift scoring.
  void DriftCounter();
  void offANimator();

  // The mission flow.
  void Mission_Assign_panel(int i);
  void Mission_description(int i);
  void Stars_on_Massign(int i);
  void Go_btn_on();
  void Go();
  void GO_later();
  void Mission_Environment_Active();
  void Abort();
  void Mission_Completed_Fn(int stars);
  void Mission_Failed_Fn();
  void Stars_on_Complete_Mission(int i);
  void Star_Got(int i);
  void Continue();
  void Restart_Mission();
  void Mission_complete_sound();
  void Mission_Failed_sound();
  void Mission_Assign_sound();
  void Beep_sound();

  // The drift tracks.
  void EnterTrack(int TrackNo);
  void LaterOn();
  void Go_track();
  void later_off();
  void AbortTrack();
  void Exit_track();
  Routine playerExit();

  // Respawns behind the black cover.
  void respawn_for_restart();
  void respawn_for_Pause();
  void ChangePos();
  void respawn_for_FallingInWater();
  void Black_screen_off();

  // The rate prompt and ad breaks.
  void Rate_us_popup();
  void Rate_us_popup_yes();
  void Rate_us_popup_NoThanks();
  void RateUs();
  Routine wait_advert();
  void show_admob();
  // The store page that RateUs opens.
  std::string rate_address() const;

  // Where the play scene is; it changes only through the operations below.
  const PlayState& state() const { return state_; }
  bool minimap_shown() const;
  // A start or track zone may take the car only in free roam with nothing over the game and no
  // move under way (PlayState::zone_may_claim). A zone that takes the car claims the panel, so a
  // second zone entered within its 2 s does nothing, and the zone's delayed panel opens only
  // while the claim holds.
  bool claim_track_panel(const GameObject& zone, int track);
  // The zone's panel, 2 s after its claim; refused once the claim is gone (a pause respawn).
  void open_claimed_mission_panel(int mission);
  void open_claimed_track_panel(int track);
  // The "loading advert" cover before an interstitial.
  void set_ad_break(bool on);

  // Spawn offset beside the start zone of a mission at spawn height (the side rule also serves
  // the respawns, with their own heights).
  Vec3 spawn_offset(int mission) const;
  Vec3 side_offset(int mission, float height) const override;
  // The mission number of a respawn point named "MStartPoint1" … "MStartPoint10", or -1.
  static int respawn_point_mission(const std::string& name);
  // The side of each start zone the car is put on, a unit vector on the ground; filled by the
  // scene from the mission data, defaulting to the classic rule.
  std::array<Vec3, 10> spawn_side = classic_sides();
  static std::array<Vec3, 10> classic_sides();
  // Whether a mission counts drift points on the progress display; filled by the scene from the
  // mission data. A mission whose own count uses that display (the gifts, the follow's largest gap),
  // or that has no drift target (the pickups, the catch, the race) does not.
  std::array<bool, 10> counts_drift{false, true, false, false, true,
                                    false, true, true,  true,  false};
  // The car is on a drift track (its exit button is up); leaving it by any way ends the track's
  // music, its button and the siren's pause, as the exit does.
  bool on_track() const override;
  void end_track_state() override;

  // The camera's follow controller (on MainCamera), or null.
  FollowCamera* follow_camera() const;

  // A mission number that the scene's arrays have a zone and an environment for.
  bool valid_mission(int n) const {
    return n >= 0 && n < static_cast<int>(M_Assign_obj.size()) &&
           n < static_cast<int>(mission_environment.size());
  }

  // The car controller of the player's car.
  CarController* player_controller() const override;

  // What the world's behaviours ask of the play controller (see PlayLink).
  GameObject* player_car() const override { return Player; }
  int chosen_car() const override { return temp; }
  void feed_drift(bool sliding, float points) override;
  int respawn_mission(const std::string& point_name) const override {
    return respawn_point_mission(point_name);
  }
  void customization_shown(bool open) override;

  // What the mission components ask of the play controller (see MissionHost; the player's car,
  // its controller and the respawn sides are PlayLink's answers above). In
  // canvas_handler_host.cpp.
  bool mission_running() const override;
  bool mission_completed() const override;
  bool mission_failed() const override;
  void complete_mission(int stars) override;
  void fail_mission(FailReason why) override;
  void mark_mission_won() override;
  float mission_drift_points() const override;
  void reset_mission_drift_points() override;
  bool claim_mission_panel(int mission) override;
  void open_mission_panel(int mission) override;
  void show_panel_stars(int stars) override;
  GameObject* camera() const override;
  GameObject* timer_display() const override;
  GameObject* target_display() const override;
  GameObject* progress_display() const override;
  GameObject* catch_bar() const override;
  GameObject* instruction_display() const override;
  void show_arrow(bool on) override;
  void find_arrow_target() override;
  std::span<GameObject* const> race_cars() const override;
  void play_cue(Cue cue) override;
  bool tank_holds() const override;
  void fuel_ran_out() override;
  void fuel_refilled() override;
  void show_minimap_view(bool on) override;
  void show_ad_cover(bool on) override { set_ad_break(on); }
  void water_step(WaterStep step) override;

  void on_create() override;
  void start() override;
  void update() override;
  void on_destroy() override;
  std::span<const Operation> operations() const override;

 private:
  void play_click();
  void play_once(const ClipRef& clip);
  void set_minimap_canvas(bool on);
  void set_follow(bool on);
  void engine_start();
  void engine_stop();
  // Puts the car at a point, turned to face `face` (or to `rotation`), at rest.
  void place_player(const Vec3& position, const Vec3& face);
  void place_player_at(const GameObject& point);
  void set_group(int group, bool on);
  // Shows the track's start controls or the mission's in the panel's start group.
  void show_start_form(bool for_track);
  void cancel_respawns();
  // The one move between phases (refused and logged when the table has none), the overlays,
  // and the moves of the car behind the black cover; each ends in apply(), which sets what the
  // player sees from the state.
  bool may_move(PlayPhase to);
  bool move_to(PlayPhase to);
  bool set_overlay(PlayOverlay to);
  void arm_move(PlayMove why);  // the move's fields, without apply()
  void begin_move(PlayMove why);
  void car_placed();
  void end_move();
  void apply();
  void back_key();
  PlayState state_;
  int claimed_ = -1;               // the zone's number under the claim
  Vec3 claimed_zone_at_{0, 0, 0};  // a track zone's centre, and where the car stood at the claim
  Vec3 claimed_from_{0, 0, 0};
  // Any form of the panel, in any of its phases, closed without going on.
  void leave_panel();
  void put_back_beside_track_zone();
  bool minimap_wanted_ = true;  // the player's M and the flow's show / hide
  bool tuning_open_ = false;
  // Slides that ended with points, each credited once when its own 0.75 s have run.
  struct PendingCredit {
    double due;  // game time
    int points;
  };
  std::vector<PendingCredit> credits_due_;
  // player_controller()'s last answer: for which object, and the engine's frees() then.
  mutable const GameObject* controller_of_ = nullptr;
  mutable CarController* controller_ = nullptr;
  mutable std::uint64_t controller_frees_ = 0;
  // The speed display's last number and its text.
  long shown_kmh_ = 0;
  char speed_shown_[16] = {};
};

}  // namespace dravoline

#pragma once
// The play scene's one controller: spawns the chosen car beside the start zone of the last
// mission played, runs the heads-up display (speed, drift meter, drift total, minimap, arrow),
// pause, quit, sound and quality settings, car reset, the siren switch and drift scoring.

#include <array>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace dravoline {

class AudioSource;
class CarController;
class GameObject;
class Image;
class Text;
class policeSirens;
struct Template;

class canvas_handler : public Component {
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
  Component* water_behave = nullptr;  // the scene's water hazard, once it exists
  Vec3 adPosTocreat{0, 0, 0};
  AudioSource* Music = nullptr;
  bool once = false;
  Vec3 adPos{0, 0, 0};
  int track = 0;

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

  // Spawn offset beside the start zone of a mission (the side rule also serves respawns).
  static Vec3 spawn_offset(int mission);

  // The car controller of the player's car.
  CarController* player_controller() const;

  void on_create() override;
  void start() override;
  void update() override;
  void on_destroy() override;
  std::span<const Operation> operations() const override;

 private:
  void play_click();
  void set_minimap_canvas(bool on);
};

}  // namespace dravoline

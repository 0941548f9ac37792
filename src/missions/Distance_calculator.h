#pragma once
// The missions that measure the player's car against another: catching a fleeing car (a catch
// bar that fills while close), following one without falling too far behind, and the race
// against the three race cars. The variant is Mission_no: 2 catch, 4 and 10 follow, 11 and 13
// show the distance only, 5 the race.

#include "platform/core/Component.h"

namespace dravoline {

class CarController;
class GameObject;
class MissionHost;

class Distance_calculator : public Component {
 public:
  static float max_distance;
  // The catch bar fills this much a second while close: 0.002 a frame at 60 Hz, 500 frames.
  static constexpr float kCatchPerSecond = 0.12f;

  float distance = 0;
  MissionHost* host = nullptr;  // the play controller, handed over by the play scene's builder
  int Mission_no = 0;
  GameObject* opponent = nullptr;
  GameObject* Player = nullptr;
  GameObject* distance_text = nullptr;
  GameObject* max_dist_text = nullptr;
  GameObject* Bar = nullptr;
  GameObject* ins_Text = nullptr;
  bool start_calculate = false;

  // Catch stars for the whole seconds left: 15 or more 3, 10 to 14 2, fewer 1.
  static int catch_stars(int seconds_left);

  void Distance();
  void Behave_For_M2();
  void Behave_M4();

  void on_create() override;
  void on_enable() override;
  void on_disable() override;
  void update() override;
  void on_trigger_enter(Collider& other) override;

 private:
  CarController* opponent_car() const;
  // The race cars out in their start slots (the environment came on), and away again.
  void bring_race_cars();
  void end_race();
  bool racing_ = false;
  int mode_before_ = -1;  // the race's fun handling ends with it
  void set_bar_fill(float fill);
  float bar_fill() const;
};

}  // namespace dravoline

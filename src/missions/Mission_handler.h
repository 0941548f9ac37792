#pragma once
// A mission's destination: reaching it with the drift points the mission asks for wins, with
// stars from the time left on the mission's clock; reaching it short of them fails. A destination
// with mission_no 1 is only a stop point: it stops the car and reports nothing.

#include "platform/core/Component.h"

namespace dravoline {

class GameObject;
class MissionHost;
class Timer;

class Mission_handler : public Component {
 public:
  GameObject* camera = nullptr;  // the camera rig, whose follow stops at the destination
  MissionHost* host = nullptr;   // the play controller, handed over by the play scene's builder
  Timer* timer = nullptr;
  int stars = 0;
  int mission_no = 0;
  float TargtDriftAmount = 0;

  // Stars for the whole seconds left at arrival: 21 or more 3, 16 to 20 2, fewer 1.
  static int stars_for(int seconds_left);

  void Stars_Got();
  void m_Comp();
  void M_Fail();

  void on_create() override;
  void on_enable() override;
  void on_trigger_enter(Collider& other) override;
  std::span<const Operation> operations() const override;

 private:
  bool reached_ = false;
};

}  // namespace dravoline

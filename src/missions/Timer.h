#pragma once
// A timed mission's clock. Activated with its environment, it shows the mission's target and
// waits; the car's first entry into its box starts a countdown of one tick a second on the timer
// display. Running out of time, or a failure reported elsewhere, stops the car and fails the
// mission; a completed mission stops the clock.

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace dravoline {

class BoxCollider;
class CarController;
class GameObject;
class MissionHost;

class Timer : public Component {
 public:
  // What the target display shows for the environment whose root carries `environment`.
  struct Target {
    std::string environment, value, label;
  };

  int CountDown = 60;  // remaining whole seconds; the scene sets the allowance here
  int temp = 0;
  GameObject* Timer_text = nullptr;
  MissionHost* host = nullptr;  // the play controller, handed over by the play scene's builder
  CarController* player = nullptr;
  bool once = false;
  std::vector<Target> targets;  // filled by the scene from the mission data

  void Time_Count();
  void Timer_Start();
  void Stop_Timer();
  void AssignTarget();
  // "M:SS" of a number of seconds (90 reads 1:30).
  static std::string clock_text(int seconds);

  void on_create() override;
  void on_enable() override;
  void on_disable() override;
  void start() override;
  void on_trigger_enter(Collider& other) override;
  std::span<const Operation> operations() const override;

 private:
  BoxCollider* box() const;
  void set_time_text(const std::string& text);
};

}  // namespace dravoline

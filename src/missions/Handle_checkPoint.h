#pragma once
// A checkpoint course: reset with its environment, it counts the checkpoints the car drives
// through and wins the mission at the 13th, with stars from the time left on its clock.

#include <vector>

#include "platform/core/Component.h"

namespace dravoline {

class GameObject;
class MissionHost;
class Timer;

class Handle_checkPoint : public Component {
 public:
  static constexpr int kCheckpoints = 13;

  std::vector<GameObject*> CheckPoints;
  int temp = 0;
  MissionHost* host = nullptr;  // the play controller, handed over by the play scene's builder
  GameObject* CP_counter = nullptr;
  int stars = 0;
  Timer* timer = nullptr;

  // Stars for the whole seconds left at the 13th crossing: 21 or more 3, 11 to 20 2, fewer 1.
  static int stars_for(int seconds_left);

  void Counter();
  void MC();
  void Active_next();

  void on_enable() override;
  void on_disable() override;
  std::span<const Operation> operations() const override;
};

}  // namespace dravoline

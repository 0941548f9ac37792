#pragma once
// The gift mission: the car collects the gifts placed along a route, in its fun handling, and
// the 10th gift wins the mission.

#include "platform/core/Component.h"

namespace dravoline {

class GameObject;
class MissionHost;
class Timer;

class M3_manager : public Component {
 public:
  static constexpr int kGifts = 10;

  MissionHost* host = nullptr;  // the play controller, handed over by the play scene's builder
  GameObject* max_dist_text = nullptr;
  int gift_collected = 0;
  int stars = 0;
  Timer* timer = nullptr;
  GameObject* Player = nullptr;
  GameObject* MainCamera = nullptr;

  void Gift_counter();
  void MC();
  void Stars_Got();
  void m_Comp();

  void on_create() override;
  void on_enable() override;
  void on_disable() override;
  void start() override;
  std::span<const Operation> operations() const override;

 private:
  int mode_before_ = -1;  // the handling mode to go back to when the mission ends
};

}  // namespace dravoline

#pragma once
// The chase-box mission: one box at a time at a random spot of the mission's area; driving into
// it collects it and puts the next one down, and the 15th wins the mission.

#include <random>
#include <vector>

#include "platform/core/Component.h"

namespace dravoline {

class GameObject;
class MissionHost;
class Timer;
struct Template;

class Balls_creatrot : public Component {
 public:
  static constexpr int kBoxes = 15;
  static int checkPoint_counter;

  const Template* Ball = nullptr;
  Timer* timer = nullptr;
  GameObject* checkpoint = nullptr;
  GameObject* CPCounter = nullptr;
  int stars = 0;
  MissionHost* host = nullptr;  // the play controller, handed over by the play scene's builder

  // The area boxes are put down in, in this object's space (x, then z).
  static constexpr float kMinX = -36, kMaxX = 14, kMinZ = -60, kMaxZ = -15, kHeight = -0.45f;

  void Creat_checkpoint();
  void m_Comp();
  void Later();
  void Stars_for_M16();
  void Pickup_Clip_play();
  void Find_target_for_arrow();

  void on_create() override;
  void on_enable() override;
  void on_disable() override;
  std::span<const Operation> operations() const override;

 private:
  std::mt19937 rng_;
};

}  // namespace dravoline

#pragma once
// The rear lamps of a car: the tail lamps brighten (and glow) while the car brakes, the reverse
// lamps light while it backs up. They read the car's controller every frame; a car without one
// (the garage's) keeps its tail lamps at their running level.

#include <array>

#include "platform/core/Component.h"

namespace dravoline {

class CarController;
class LensFlare;
class MeshRenderer;

class CarLamps : public Component {
 public:
  struct Lamp {
    MeshRenderer* mesh = nullptr;
    LensFlare* glow = nullptr;
  };
  std::array<Lamp, 2> tail{};
  std::array<Lamp, 2> reverse{};
  float tail_running = 0.6f;  // emission while driving
  float tail_braking = 1.0f;
  float brake_glow = 0.45f;  // flare brightness while braking
  float reverse_glow = 0.35f;

  bool braking() const { return braking_; }
  bool reversing() const { return reversing_; }

  void update() override;

 private:
  CarController* car_ = nullptr;
  bool looked_ = false;
  bool braking_ = false, reversing_ = false;
};

}  // namespace dravoline

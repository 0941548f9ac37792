#pragma once
// A burst of spray where the car went into the water: its shapes grow and fade over its life.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace dravoline {

class MeshRenderer;

class SplashEffect : public Component {
 public:
  double life = 1.0;   // seconds until it has faded away
  float growth = 2.5;  // how many times its size it reaches by then

  void on_create() override;
  void update() override;

 private:
  struct Part {
    MeshRenderer* mesh;
    float alpha;
    Vec3 size;
  };
  std::vector<Part> parts_;
  double age_ = 0;
};

}  // namespace dravoline

#pragma once
// A car's tyres on the road: each physics step, every wheel that slides lays a strip of rubber
// in the scene's SkidMarks, joined to its last one so a slide leaves one unbroken line, and a
// hard-sliding rear wheel puffs smoke. Nothing happens without a SkidMarks in the scene.

#include <array>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace dravoline {

class CarController;
class SkidMarks;

class TyreMarks : public Component {
 public:
  float mark_slip = 0.22f;   // |slip| from which a tyre marks the road
  float smoke_slip = 0.38f;  // |slip| from which a rear tyre smokes
  float tyre_width = 0.24f;  // m
  double puff_every = 0.07;  // s between puffs of one wheel

  void start() override;
  void fixed_update() override;

 private:
  struct Track {
    bool laying = false;
    Vec3 last{0};
    double last_puff = -1;
  };
  std::array<Track, 4> tracks_{};
  CarController* car_ = nullptr;
  SkidMarks* marks_ = nullptr;
};

}  // namespace dravoline

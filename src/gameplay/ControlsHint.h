#pragma once
// The short list of driving keys shown over the city on the first entry to it in a run of the
// game. It goes once the player has driven a little way (and stays gone for the rest of the run:
// whoever has driven has found the keys). Per run rather than stored, so a player who comes back
// after a long while is reminded once, for as long as it takes to drive off.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace dravoline {

class Engine;

class ControlsHint : public Component {
 public:
  float drive_m = 25;  // metres driven after which the hint goes

  // Whether this run of the game (this engine) has had its hint driven away.
  static bool seen(Engine& engine);

  void start() override;
  void update() override;

 private:
  Vec3 last_{0};
  bool tracking_ = false;
  float driven_ = 0;
};

}  // namespace dravoline

/*
 * Polls the five press areas each frame and, while one is held, hands the player's car a complete
 * external input; the first frame with none held clears it once.
 */
#include "world/TouchDriving.h"

#include "platform/ui/PressArea.h"
#include "platform/vehicle/CarController.h"
#include "world/PlayLink.h"

namespace dravoline {

void TouchDriving::update() {
  auto held = [](PressArea* p) { return p && p->pressed; };
  CarController* car = play ? play->player_controller() : nullptr;
  if (!car) return;
  const bool any = held(left) || held(right) || held(throttle) || held(brake) || held(handbrake);
  if (any) {
    CarInput in;
    in.throttle = held(throttle) ? 1.0f : 0.0f;
    in.brake = held(brake) ? 1.0f : 0.0f;
    // Left and right together cancel to 0 but still count as held, so the pads keep control of the
    // car.
    in.steer = (held(right) ? 1.0f : 0.0f) - (held(left) ? 1.0f : 0.0f);
    in.handbrake = held(handbrake) ? 1.0f : 0.0f;
    in.assisted = true;
    car->set_external_input(in);
    holding_ = true;
  } else if (holding_) {
    // Let go of only what the pads set, not input held by someone else.
    car->clear_external_input();
    holding_ = false;
  }
}

}  // namespace dravoline

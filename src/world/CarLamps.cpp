/*
 * Each frame turns the controller's input and the car's forward speed into two flags, braking and
 * reversing, then writes them to the lamps' emission and flare brightness.
 */
#include "world/CarLamps.h"

#include "platform/core/Engine.h"
#include "platform/core/LensFlare.h"
#include "platform/core/MeshRenderer.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/CarController.h"

namespace dravoline {

void CarLamps::update() {
  // The search runs once and a null result is kept too, so a controller added after the first
  // update is not picked up.
  if (!looked_) {
    car_ = object().get_component<CarController>();
    looked_ = true;
  }
  braking_ = reversing_ = false;
  if (car_) {
    const CarInput& in = car_->car_input();
    const Rigidbody* rb = car_->body();
    // Signed speed along the car's nose, 0 without a body. With throttle at -1, a speed of 5
    // counts as braking and 0.5 or less as reversing.
    const float v_fwd = rb ? glm::dot(rb->velocity(), object().forward()) : 0.0f;
    // The down key brakes while the car rolls forwards and backs it up once it has stopped.
    braking_ = in.brake > 0.05f || (in.throttle < -0.05f && v_fwd > 0.5f) ||
               (in.throttle > 0.05f && v_fwd < -0.5f);
    reversing_ = in.throttle < -0.05f && v_fwd <= 0.5f;
  }
  for (const Lamp& l : tail) {
    if (l.mesh) l.mesh->emission = braking_ ? tail_braking : tail_running;
    if (l.glow) l.glow->brightness = braking_ ? brake_glow : 0.0f;
  }
  for (const Lamp& l : reverse) {
    if (l.mesh) l.mesh->emission = reversing_ ? 1.0f : 0.0f;
    if (l.glow) l.glow->brightness = reversing_ ? reverse_glow : 0.0f;
  }
}

}  // namespace dravoline

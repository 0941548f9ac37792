#include "world/AiReset.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/AiDriver.h"

namespace dravoline {

void reset_ai_car(AiDriver& driver) {
  GameObject* wp = driver.first_waypoint();
  if (!wp) return;
  GameObject& car = driver.object();
  Vec3 position = wp->position();
  if (car.name() == "RaceCar1") position += Vec3{-5, 0, -5};
  // The car waits at rest for its next run.
  if (auto* body = car.get_component<Rigidbody>())
    body->teleport(position, wp->rotation());
  else {
    car.set_position(position);
    car.set_rotation(wp->rotation());
  }
}

}  // namespace dravoline

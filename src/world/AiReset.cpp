#include "world/AiReset.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/AiDriver.h"

namespace dravoline {

namespace {
constexpr float kDrop = 0.3f;  // m: the wheels settle onto the ground instead of into it
}

void reset_ai_car(AiDriver& driver) {
  if (!driver.first_waypoint()) return;
  GameObject& car = driver.object();
  const AiDriver::Slot slot = driver.start_slot();
  const Vec3 position = slot.position + Vec3{0, kDrop, 0};
  if (auto* body = car.get_component<Rigidbody>())
    body->teleport(position, slot.rotation);
  else {
    car.set_position(position);
    car.set_rotation(slot.rotation);
  }
}

}  // namespace dravoline

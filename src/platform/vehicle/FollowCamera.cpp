/*
 * Each late update turns the car's speed into a smoothed widening, settles the look-back state,
 * then hands two blend factors to follow(), which places and aims the camera. A factor of 1 lands
 * on the goal at once, which is how snap() and a change of look-back cut. The glide starts from
 * the camera's current position, so anything else that moves the object changes where the next
 * step begins.
 */
#include "platform/vehicle/FollowCamera.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/CarRegistry.h"

namespace dravoline {

namespace {
const std::array<Operation, 1> kOperations = {op<&FollowCamera::snap>("snap")};

// Heading about the vertical in degrees: 0 along +z, 90 along +x, hence x as the first argument.
float yaw_of(const Vec3& v) {
  return std::atan2(v.x, v.z) * kRad2Deg;
}
}  // namespace

std::span<const Operation> FollowCamera::operations() const {
  return kOperations;
}

GameObject* FollowCamera::find_target() const {
  if (target) return target;
  CarController* car = CarRegistry::of(engine()).player();
  return car ? &car->object() : nullptr;
}

void FollowCamera::snap() {
  follow(1, 1);
}

void FollowCamera::late_update() {
  const float dt = static_cast<float>(time().delta_time());
  if (GameObject* car = find_target())
    if (auto* rb = car->get_component<Rigidbody>()) {
      // 3.6 turns m/s into km/h: with widen_kmh at 150, a car at 75 km/h wants 0.5.
      const float wanted = std::clamp(glm::length(rb->velocity()) * 3.6f / widen_kmh, 0.0f, 1.0f);
      widen_ += (wanted - widen_) * std::min(1.0f, widen_rate * dt);
    }
  // Looking back (and forwards again) cuts at once, as a glance over the shoulder does.
  const bool back = input().key_held(look_back_key) || input().axis(look_back_axis) > 0.5f;
  const bool cut = back != looking_back_;
  looking_back_ = back;
  follow(cut ? 1.0f : std::min(1.0f, rotation_damping * dt),
         cut ? 1.0f : std::min(1.0f, height_damping * dt));
}

void FollowCamera::follow(float yaw_t, float height_t) {
  GameObject* car = find_target();
  if (!car) return;
  GameObject& cam = object();
  const Vec3 target_pos = car->position();
  const Vec3 look = target_pos + Vec3(0, look_height, 0);

  // Turn about the car from where the camera is now towards behind the car.
  const Vec3 from_car = cam.position() - target_pos;
  // Straight above or below the car the offset has no heading, so the turn starts from the car's
  // own.
  const bool at_car = std::hypot(from_car.x, from_car.z) < 1e-3f;
  const float current = at_car ? yaw_of(car->forward()) : yaw_of(-from_car);
  const float wanted = yaw_of(looking_back_ ? -car->forward() : car->forward());
  const float yaw = current + delta_angle(current, wanted) * yaw_t;
  const float y = lerp(cam.position().y, target_pos.y + height + speed_height * widen_, height_t);
  const Vec3 back = -(angle_axis(yaw, {0, 1, 0}) * Vec3(0, 0, 1));
  // Only the yaw and the height are eased; the horizontal distance is set in full each time.
  Vec3 pos = target_pos + back * (distance + speed_distance * widen_);
  pos.y = y;

  if (avoid_walls)
    if (PhysicsWorld* world = PhysicsWorld::of(engine())) {
      const Vec3 ray = pos - look;
      const float len = glm::length(ray);
      // A short ray: the box walk of raycast_each finds the same hit for less than raycast's.
      const PhysicsWorld::Ray probe{look, ray, len};
      std::optional<RaycastHit> hit;
      world->raycast_each({&probe, 1}, {&hit, 1}, car->get_component<Rigidbody>());
      // Stops 0.3 m short of the hit: one at 4 m puts the camera 3.7 m from the look point.
      if (hit) pos = look + ray / len * std::max(0.5f, hit->distance - 0.3f);
    }
  cam.set_position(pos);
  cam.look_at(look);
}

}  // namespace dravoline

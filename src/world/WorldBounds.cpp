/*
 * Checks the player's car on every physics step and, when it lies outside the world, moves it
 * beside the nearest respawn point, ends a track run in progress and logs where it was.
 */
#include "world/WorldBounds.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "world/PlayLink.h"

namespace dravoline {

bool WorldBounds::outside(const Vec3& p) const {
  if (p.y < floor_y) return true;
  for (const Area& a : areas)
    if (p.x >= a.x0 - margin && p.x <= a.x1 + margin && p.z >= a.z0 - margin &&
        p.z <= a.z1 + margin)
      return false;
  // With no areas defined only the floor test applies; otherwise a point in none of them is
  // outside.
  return !areas.empty();
}

void WorldBounds::rescue(GameObject& car) {
  GameObject* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  for (GameObject* p : respawn_points) {
    if (!p) continue;
    const Vec3 d = p->position() - car.position();
    // Squared distance is enough for comparing, and height is left out so that a deep fall does
    // not sway the choice.
    const float dist = d.x * d.x + d.z * d.z;
    if (dist < best) best = dist, nearest = p;
  }
  if (!nearest) return;
  const Vec3 offset =
      play ? play->side_offset(play->respawn_mission(nearest->name()), 1) : Vec3{-10, 1, 0};
  const Vec3 at = nearest->position() + offset;
  // Points from the new place back to the respawn point: offset (-10, 1, 0) gives (10, -1, 0), a
  // yaw of 90 degrees.
  const Vec3 to = nearest->position() - at;
  const float yaw = std::atan2(to.x, to.z) * kRad2Deg;
  // Taken before the move, because the log reports where the car left the world.
  const Vec3 from = car.position();
  if (Rigidbody* body = car.get_component<Rigidbody>())
    body->teleport(at, quat_from_euler({0, yaw, 0}));
  else
    car.set_position(at), car.set_euler_angles({0, yaw, 0});
  // Set down in the city: a track left this way ends as its exit would end it.
  if (play && play->on_track()) play->end_track_state();
  char line[160];
  std::snprintf(line, sizeof line, "Car out of the world at (%.1f, %.1f, %.1f), back at %s", from.x,
                from.y, from.z, nearest->name().c_str());
  engine().log().write(line);
}

void WorldBounds::fixed_update() {
  GameObject* car = play ? play->player_car() : nullptr;
  if (car && car->active_in_hierarchy() && outside(car->position())) rescue(*car);
}

}  // namespace dravoline

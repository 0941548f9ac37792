#pragma once
// Builds the city of the play scene from its layout: streets, blocks with buildings, squares,
// ramps, the harbour with its water, the fenced drift tracks with their entry zones, the mission
// start zones with their environments and respawn points, helicopters and fires.

#include <array>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "scenes/CityLayout.h"
#include "world/WorldBounds.h"

namespace dravoline {

class Engine;
class WorldBounds;
class GameObject;

struct CityObjects {
  std::array<GameObject*, 10> zones{};         // M_Assign_obj0 …
  std::array<GameObject*, 10> environments{};  // "M 1 Environment" …
  std::array<GameObject*, 10> respawns{};      // "MStartPoint1" …
  std::array<GameObject*, 3> track_zones{};    // "1", "2", "3"
  std::array<GameObject*, 3> track_starts{};   // trackStartPoint0 … (each with the track's music)
  std::array<GameObject*, 3> track_exits{};    // trackExitPoint0 …
  GameObject* water = nullptr;                 // the harbour water's volume
};

CityObjects build_city(Engine& engine, const CityLayout& layout);

// The walled areas of the world: the city with its harbour basin first, then each drift track's
// surroundings. The city's walls stand kCityVerge beyond its outermost streets, a track's
// kTrackVerge beyond its fence (room for its bay).
inline constexpr float kCityVerge = 34, kTrackVerge = 30;
std::vector<WorldBounds::Area> play_areas(const CityLayout& layout);

// The safety net that puts a car that left the world back at the nearest respawn point.
WorldBounds& build_world_bounds(Engine& engine, const CityLayout& layout, const CityObjects& city);

// A trigger volume standing on the ground at `position`, as a new child of `parent`.
GameObject& ground_trigger(GameObject& parent, const std::string& name, const Vec3& position,
                           const Vec3& size);

// A solid box with a look and a collider, for scene code.
GameObject& solid_box(GameObject& parent, const std::string& name, const Vec3& position,
                      const Vec3& size, const Vec4& color, float yaw = 0, float pitch = 0);

}  // namespace dravoline

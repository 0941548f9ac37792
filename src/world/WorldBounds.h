#pragma once
// The safety net under and around the play area: a player's car that falls below the world or
// ends up well outside every walled area is set down beside the nearest respawn point, facing it,
// on the side the play controller uses for that point's mission.

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace dravoline {

class PlayLink;

class GameObject;

class WorldBounds : public Component {
 public:
  // The play controller, wired by the play scene's builder; null elsewhere.
  PlayLink* play = nullptr;
  // A walled area on the ground plan, x and z in metres.
  struct Area {
    float x0, z0, x1, z1;
  };
  std::vector<Area> areas;
  std::vector<GameObject*> respawn_points;  // "MStartPoint1" … (the mission is the number − 1)
  float floor_y = -40;                      // below this the car has left the world
  float margin = 15;                        // how far outside every area counts as outside

  // Whether a point counts as out of the world.
  bool outside(const Vec3& p) const;
  // Puts the player's car back beside the respawn point nearest to it.
  void rescue(GameObject& car);

  void fixed_update() override;
};

}  // namespace dravoline

#pragma once
// What the world's behaviours need of the play controller. The play controller provides it and
// the play scene's builder hands it to them, so world/ never includes gameplay/; outside the
// play scene they have none and keep to themselves.

#include <string>

#include "platform/core/Math.h"

namespace dravoline {

class CarController;
class GameObject;

class PlayLink {
 public:
  virtual ~PlayLink() = default;

  // The player's car, and its controller.
  virtual GameObject* player_car() const = 0;
  virtual CarController* player_controller() const = 0;
  // The car the player chose (its roster index), which sets every car's drift rate.
  virtual int chosen_car() const = 0;
  // One physics step of the drift feed: a slide adds its points, anything else ends it.
  virtual void feed_drift(bool sliding, float points) = 0;
  // Where a car is set down beside a respawn point, and the mission such a point belongs to.
  virtual Vec3 side_offset(int mission, float height) const = 0;
  virtual int respawn_mission(const std::string& point_name) const = 0;
  virtual bool on_track() const = 0;
  virtual void end_track_state() = 0;
  // The tuning panel opened (true) or closed.
  virtual void customization_shown(bool open) = 0;
};

}  // namespace dravoline

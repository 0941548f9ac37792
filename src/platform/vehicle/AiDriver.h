#pragma once
// Drives its car (the CarController on the same object) along a route of waypoints at a target
// speed, steering towards the next waypoint and slowing for sharp turns. It drives only while
// that controller is enabled. Whenever the driver is disabled (also when its object is
// deactivated) it lets go of the car, starts its route over and calls the reset hook, with
// which the game puts the car back at the start of its route.

#include <cstddef>
#include <functional>
#include <span>
#include <vector>

#include "platform/core/Component.h"

namespace dravoline {

class CarController;

class AiDriver : public Component {
 public:
  using ResetHook = std::function<void(AiDriver&)>;

  std::vector<GameObject*> waypoints;
  float target_speed_kmh = 60;
  float reach_radius = 6;        // m in the ground plane
  bool loop = true;              // after the last waypoint, on to the first again
  float corner_slowdown = 0.6f;  // share of the speed given up for a waypoint 60° or more aside
  ResetHook on_reset;            // when empty, the default hook is called

  // The hook for drivers that have none of their own.
  static void set_default_reset(ResetHook hook);

  CarController* car() const;
  GameObject* first_waypoint() const { return waypoints.empty() ? nullptr : waypoints.front(); }
  std::size_t current_waypoint() const { return next_; }
  int waypoints_reached() const { return reached_; }
  bool finished() const { return finished_; }

  // Starts the route over from its first waypoint.
  void reset_route();

  void fixed_update() override;
  void on_disable() override;
  std::span<const Operation> operations() const override;

 private:
  std::size_t next_ = 0;
  int reached_ = 0;
  bool finished_ = false;
};

}  // namespace dravoline

#pragma once
// Drives its car (the CarController on the same object) along a route of waypoints, like a
// driver: it keeps to a lane beside the waypoints' line, rounds each corner on an arc, steers at
// a point ahead on that path (pure pursuit), brakes in time for the corners ahead (the speed an
// arc allows from the tyres' grip in the current handling mode, and the distance to it), and
// when it is stuck it backs off a few metres steering the other way and tries again.
//
// The route starts where the car is when it first drives and runs through the waypoints in
// order; a loop runs on from the last back to the first for ever, a one-way route ends at rest
// at its last waypoint (finished()). It drives only while the car controller is enabled.
// Whenever the driver is disabled (also when its object is deactivated) it lets go of the car,
// starts its route over and calls the reset hook, with which the game puts the car back in its
// start slot (start_slot()).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/vehicle/CarInput.h"

namespace dravoline {

class CarController;

class AiDriver : public Component {
 public:
  using ResetHook = std::function<void(AiDriver&)>;

  std::vector<GameObject*> waypoints;  // null entries are skipped
  float target_speed_kmh = 60;         // on the straights
  float reach_radius = 6;              // m: a waypoint this near (in its lane) counts as reached
  bool loop = true;                    // false: a one-way route that stops at its last waypoint
  float lane_offset_m = 0;             // to the right of the waypoints' line (negative: left)
  float corner_radius_m = 10;          // of the arc that rounds a corner, where the legs allow
  float corner_grip = 0.85f;           // share of the tyres' grip that cornering may use
  float brake_decel = 5;               // m/s² that the driver plans to brake with
  float lookahead_s = 0.9f;            // the steering aims this far ahead at the current speed
  float min_lookahead_m = 7;
  float stuck_seconds = 1.5f;  // this long below 2 km/h while driving on: stuck
  float reverse_m = 5;         // how far it backs off when stuck
  float start_back_m = 8;      // the start slot: this far before the first waypoint, in lane
  ResetHook on_reset;          // when empty, the default hook is called

  // Where the car waits for its next run: on its lane, start_back_m before the first waypoint
  // along the route (a loop's last leg, or a one-way route's first leg drawn back), facing
  // along the route, at the waypoints' height.
  struct Slot {
    Vec3 position;
    Quat rotation;
  };
  Slot start_slot() const;

  // The hook for drivers that have none of their own.
  static void set_default_reset(ResetHook hook);

  CarController* car() const;
  GameObject* first_waypoint() const { return waypoints.empty() ? nullptr : waypoints.front(); }
  // Index in `waypoints` of the next one to reach.
  std::size_t current_waypoint() const { return next_; }
  int waypoints_reached() const { return reached_; }
  // A one-way route has been driven to its last waypoint.
  bool finished() const { return finished_; }
  // Backing off after getting stuck, and how often it has since the route started.
  bool recovering() const { return phase_ != Phase::drive; }
  int recoveries() const { return recoveries_; }
  // The speed it wants now, km/h.
  float wanted_speed_kmh() const { return wanted_ * 3.6f; }

  // Starts the route over from where the car is, towards its first waypoint. Changes to the
  // waypoints, the loop flag or the lane take effect from here.
  void reset_route();

  void fixed_update() override;
  void on_disable() override;
  std::span<const Operation> operations() const override;

 private:
  // The car's controller as car() last found it, and the engine's frees() then.
  mutable CarController* car_ = nullptr;
  mutable std::uint64_t car_frees_ = 0;
  enum class Phase { drive, back_off, reverse };
  struct Lane {
    Vec3 point;         // the waypoint moved onto the lane
    std::size_t index;  // in `waypoints`
  };
  // The path is a polyline: straight legs, and corners rounded by arcs.
  struct PathPoint {
    Vec2 p;
    float s;            // m along the path from where the route started
    float radius = 0;   // of the arc it lies on; 0 on a straight
    bool stop = false;  // the end of a one-way route
  };
  // Where a waypoint is reached: the middle of its corner's arc, or its lane point.
  struct Mark {
    float s;
    Vec2 at;  // the lane point
  };

  std::vector<Lane> lanes() const;
  bool has_vertex(std::size_t j) const;
  Vec2 vertex(std::size_t j) const;
  void build_route();
  void extend_path();
  void add_vertex(std::size_t j);
  void append(Vec2 p, float radius, bool stop = false);
  void track(Vec2 at);
  void check_reached(Vec2 at);
  Vec2 point_at(float s) const;
  float plan_speed(const CarController& car, float v) const;
  CarInput drive_input(const CarController& c);
  CarInput recovery_input(const CarController& c, float dt);

  std::size_t next_ = 0;
  int reached_ = 0;
  bool finished_ = false;

  // The route as driven: vertex 0 is where the car started, then the lane points (a loop's
  // lap after lap). The path is built a little way ahead of the car as it goes.
  std::vector<Lane> lane_;
  Vec2 start_{0, 0};
  bool built_ = false;
  std::size_t lap_pos_ = 0;        // in lane_: the next waypoint to reach
  std::size_t vertices_done_ = 0;  // route vertices turned into path points so far
  // Vectors trimmed at the front rather than deques: they keep their storage, so a lap
  // allocates nothing.
  std::vector<PathPoint> path_;
  std::vector<Mark> marks_;
  std::size_t cursor_ = 0;  // the path segment the car is on
  float s_ = 0;             // how far along the path it is
  float wanted_ = 0;        // m/s

  Phase phase_ = Phase::drive;
  float stuck_for_ = 0;
  float phase_for_ = 0;
  float last_steer_ = 0;
  float reverse_steer_ = 0;
  Vec3 reverse_from_{0, 0, 0};
  int recoveries_ = 0;
};

}  // namespace dravoline

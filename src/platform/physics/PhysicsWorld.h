#pragma once
// The physics world: rigid bodies, colliders and trigger contacts, on Bullet. It steps once per
// engine fixed step (0.02 s of game time, after the components' fixed updates), so a run is
// repeatable. Colliders and bodies join the world when their components are enabled (taken in
// lazily, before the next step or query) and leave it when they are disabled, their object is
// deactivated or destroyed; a leaving collider ends its trigger contacts with an exit.
//
// Trigger contacts: every trigger collider reports each other collider (solid or trigger,
// static or moving) that overlaps it after a step, with one enter when the overlap begins and
// one exit when it ends. Colliders of the trigger's own object and of its own body are never
// reported. Contacts go to the trigger's object through Engine::deliver_trigger_enter / _exit.

#include <cstddef>
#include <memory>
#include <optional>
#include <span>

#include "platform/core/EngineSystem.h"
#include "platform/core/Math.h"
#include "platform/physics/RaycastHit.h"

namespace dravoline {

class Engine;
class Collider;
class Rigidbody;

class PhysicsWorld : public EngineSystem {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The engine's physics world, or null when it has none.
  static PhysicsWorld* of(Engine& engine);

  Engine& engine() const { return *engine_; }
  Vec3 gravity() const;
  void set_gravity(const Vec3& g);

  // The nearest solid collider hit by the ray within max_distance, leaving out `ignore`'s
  // colliders. Triggers are never hit. `direction` need not be normalised.
  std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction, float max_distance,
                                    const Rigidbody* ignore = nullptr);
  struct Ray {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, -1, 0};
    float max_distance = 0;
  };
  // Rays that lie close together (a car's wheels), each answered exactly as raycast() answers it
  // alone, for the price of one search of the broadphase. `hits` is as long as `rays`.
  void raycast_each(std::span<const Ray> rays, std::span<std::optional<RaycastHit>> hits,
                    const Rigidbody* ignore = nullptr);

  // Takes in colliders and bodies enabled since the last step and moves static and kinematic
  // colliders to their objects. Steps and queries do this themselves.
  void sync();

  long step_count() const { return steps_; }
  std::size_t body_count() const;
  std::size_t collider_count() const;

  void on_fixed_step(double dt) override;
  void on_destroyed(GameObject& object) override;

 private:
  friend class Collider;
  friend class Rigidbody;
  struct Impl;

  void collider_enabled(Collider& c);
  void collider_disabled(Collider& c);
  void body_enabled(Rigidbody& rb);
  void body_disabled(Rigidbody& rb);

  Vec3 velocity(const Rigidbody& rb);
  void set_velocity(Rigidbody& rb, const Vec3& v);
  Vec3 angular_velocity(const Rigidbody& rb);
  void set_angular_velocity(Rigidbody& rb, const Vec3& w);
  Vec3 velocity_at_point(const Rigidbody& rb, const Vec3& p);
  void add_force(Rigidbody& rb, const Vec3& f, const Vec3* at);
  void add_torque(Rigidbody& rb, const Vec3& t);
  void add_impulse(Rigidbody& rb, const Vec3& j, const Vec3* at);
  void teleport(Rigidbody& rb, const Vec3& p, const Quat& q);

  Engine* engine_;
  long steps_ = 0;
  std::unique_ptr<Impl> impl_;
};

}  // namespace dravoline

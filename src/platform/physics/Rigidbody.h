#pragma once
// A body moved by the physics world. Its shape is made of the solid colliders on its object and
// on its descendants (down to any descendant with a Rigidbody of its own). The world writes the
// body's pose back to the object after every step; when game code moves the object, the body
// follows before the next step and keeps its velocity (use teleport() to place it at rest).

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace dravoline {

class PhysicsWorld;
namespace physics_detail {
struct BodyEntry;
}

class Rigidbody : public Component {
 public:
  float mass = 1;              // kg
  float drag = 0;              // linear: velocity *= 1 / (1 + drag * dt) each step
  float angular_drag = 0.05f;  // the same for the angular velocity
  bool use_gravity = true;
  bool is_kinematic = false;     // moved only by game code; pushes dynamic bodies
  bool can_sleep = true;         // false keeps the body awake (cars)
  Vec3 center_of_mass{0, 0, 0};  // local, relative to the object's origin
  Vec3 inertia_tensor{0, 0, 0};  // diagonal, body axes; zero means derived from the shape

  // World velocities; angular in radians per second about world axes.
  Vec3 velocity() const;
  void set_velocity(const Vec3& v);
  Vec3 angular_velocity() const;
  void set_angular_velocity(const Vec3& w);
  // Velocity of the body's material at a world point.
  Vec3 velocity_at_point(const Vec3& world_point) const;
  Vec3 world_center_of_mass() const;

  // Forces act during the next physics step; impulses change the velocity at once.
  void add_force(const Vec3& force);
  void add_force_at_position(const Vec3& force, const Vec3& world_point);
  void add_torque(const Vec3& torque);
  void add_impulse(const Vec3& impulse);
  void add_impulse_at_position(const Vec3& impulse, const Vec3& world_point);

  // Places the object and its body at a pose, at rest.
  void teleport(const Vec3& position, const Quat& rotation);

  bool in_world() const { return entry_ != nullptr; }

  void on_enable() override;
  void on_disable() override;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  physics_detail::BodyEntry* entry_ = nullptr;
};

}  // namespace dravoline

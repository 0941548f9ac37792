#pragma once
// A collision volume on an object. Solid colliders push bodies apart; trigger colliders only
// report what overlaps them. A collider moves with the Rigidbody on its object or its nearest
// ancestor; without one it is static (it still follows its object when game code moves it).

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace dravoline {

class PhysicsWorld;
class Rigidbody;
namespace physics_detail {
struct ColliderEntry;
}

class Collider : public Component {
 public:
  bool is_trigger = false;
  Vec3 center{0, 0, 0};  // local offset of the shape's centre, scaled with the object
  float friction = 0.6f;
  float restitution = 0.0f;

  // The live body this collider moves with, or null when it is static.
  Rigidbody* attached_rigidbody() const;
  // Whether the physics world has taken this collider in (it does so at the next step or query).
  bool in_world() const { return entry_ != nullptr; }

  void on_enable() override;
  void on_disable() override;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  physics_detail::ColliderEntry* entry_ = nullptr;
};

}  // namespace dravoline

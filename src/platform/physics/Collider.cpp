/*
 * Passes enabling and disabling on to the physics world and looks up the governing body.
 */
#include "platform/physics/Collider.h"

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace dravoline {

// Starts at the collider's own object; a disabled body is passed over for one higher up.
Rigidbody* Collider::attached_rigidbody() const {
  for (const GameObject* o = &object(); o; o = o->parent())
    if (auto* rb = o->get_component<Rigidbody>(); rb && rb->is_active_and_enabled()) return rb;
  return nullptr;
}

void Collider::on_enable() {
  world_ = PhysicsWorld::of(engine());
  if (world_) world_->collider_enabled(*this);
}

void Collider::on_disable() {
  if (world_) world_->collider_disabled(*this);
}

}  // namespace dravoline

/*
 * Forwards calls on the component to the world found in on_enable, passing the component itself so
 * that the world can reach its Bullet body. Without a world, velocity reads give zero and
 * velocity, force and impulse writes are dropped, while teleport and the centre of mass still work
 * from the object alone.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"

namespace dravoline {

Vec3 Rigidbody::velocity() const {
  return world_ ? world_->velocity(*this) : Vec3(0, 0, 0);
}

void Rigidbody::set_velocity(const Vec3& v) {
  if (world_) world_->set_velocity(*this, v);
}

Vec3 Rigidbody::angular_velocity() const {
  return world_ ? world_->angular_velocity(*this) : Vec3(0, 0, 0);
}

void Rigidbody::set_angular_velocity(const Vec3& w) {
  if (world_) world_->set_angular_velocity(*this, w);
}

Vec3 Rigidbody::velocity_at_point(const Vec3& p) const {
  return world_ ? world_->velocity_at_point(*this, p) : Vec3(0, 0, 0);
}

Vec3 Rigidbody::world_center_of_mass() const {
  return object().transform_point(center_of_mass);
}

void Rigidbody::add_force(const Vec3& f) {
  if (world_) world_->add_force(*this, f, nullptr);
}

void Rigidbody::add_force_at_position(const Vec3& f, const Vec3& p) {
  // The pointer to the local parameter is used only during the call; null, as in add_force, means
  // no offset and so no torque.
  if (world_) world_->add_force(*this, f, &p);
}

void Rigidbody::add_torque(const Vec3& t) {
  if (world_) world_->add_torque(*this, t);
}

void Rigidbody::add_impulse(const Vec3& j) {
  if (world_) world_->add_impulse(*this, j, nullptr);
}

void Rigidbody::add_impulse_at_position(const Vec3& j, const Vec3& p) {
  if (world_) world_->add_impulse(*this, j, &p);
}

void Rigidbody::teleport(const Vec3& position, const Quat& rotation) {
  if (world_) {
    world_->teleport(*this, position, rotation);
  } else {
    object().set_position(position);
    object().set_rotation(rotation);
  }
}

void Rigidbody::on_enable() {
  // Null when the engine has no physics world yet; the world's constructor then sets it for
  // components already enabled.
  world_ = PhysicsWorld::of(engine());
  if (world_) world_->body_enabled(*this);
}

void Rigidbody::on_disable() {
  if (world_) world_->body_disabled(*this);
}

}  // namespace dravoline

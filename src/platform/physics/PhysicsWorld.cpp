/*
 * Passes engine steps and component calls on to Bullet. Enabling a component only queues it;
 * Bullet entries are made later, because body calls run take_in_pending first and each fixed step
 * starts with sync. A step then applies drag, runs Bullet once, writes poses back, refreshes
 * boxes, tests triggers and delivers their events, in that order. Velocity and force calls on a
 * component without an entry do nothing, or return zero.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace dravoline {

using namespace physics_detail;

PhysicsWorld::Impl::Impl() {
  world.setGravity(btVector3(0, -9.81f, 0));
  // Static objects only move when game code moves them; their boxes are refreshed then.
  world.setForceUpdateAllAabbs(false);
  moved_entries.reserve(64);
  awake.reserve(64);
  ray_stack.reserve(64);
  ray_leaves.reserve(64);
}

PhysicsWorld::Impl::~Impl() {
  // This runs before any member is destroyed, so the world and its objects are both still alive.
  // Colliders without an object of their own are compound children and leave with their body.
  for (auto& b : bodies)
    if (b->in_world) world.removeRigidBody(b->body.get());
  for (auto& c : colliders)
    if (c->object) world.removeCollisionObject(c->object.get());
}

// --- PhysicsWorld ------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(&engine), impl_(std::make_unique<Impl>()) {
  // Components enabled before the world existed join it now.
  for (GameObject* o : engine.all_objects())
    for (auto& c : o->components()) {
      if (!c->is_active_and_enabled()) continue;
      if (auto* rb = dynamic_cast<Rigidbody*>(c.get())) {
        // on_enable found no world and left this null, so it is filled in here before the
        // component is queued.
        rb->world_ = this;
        body_enabled(*rb);
      } else if (auto* col = dynamic_cast<Collider*>(c.get())) {
        col->world_ = this;
        collider_enabled(*col);
      }
    }
}

// The engine tears its objects down (and so empties the world) before it frees its systems.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::of(Engine& engine) {
  return engine.system<PhysicsWorld>();
}

Vec3 PhysicsWorld::gravity() const {
  return vec(impl_->world.getGravity());
}

void PhysicsWorld::set_gravity(const Vec3& g) {
  impl_->world.setGravity(bt(g));
  // Bullet's own setGravity passes the value on only to active bodies, so sleeping ones get it
  // here. It does not wake them.
  for (auto& b : impl_->bodies)
    if (b->in_world && !b->kinematic && b->gravity) b->body->setGravity(bt(g));
}

// Counts entries, so a body that is enabled but still queued is not included yet.
std::size_t PhysicsWorld::body_count() const {
  return impl_->bodies.size();
}
std::size_t PhysicsWorld::collider_count() const {
  return impl_->colliders.size();
}

void PhysicsWorld::sync() {
  // Queued components become entries first, so that the follow pass can cover them in the same
  // call.
  impl_->take_in_pending();
  impl_->follow_objects();
}

void PhysicsWorld::on_fixed_step(double dt) {
  Impl& m = *impl_;
  sync();
  m.apply_drag(static_cast<float>(dt));
  // With the step length equal to dt and one substep allowed, Bullet runs exactly one step: 0.02 s
  // in, one substep of 0.02 s, no remainder to interpolate.
  m.world.stepSimulation(static_cast<btScalar>(dt), 1, static_cast<btScalar>(dt));
  ++steps_;
  m.write_back();
  m.refresh_body_boxes();  // rays and contact tests between steps see where bodies are now
  m.test_triggers();
  // Delivered last, when no loop over triggers or bodies is running, since handlers may disable
  // components and so change those lists.
  m.deliver(*engine_);
}

void PhysicsWorld::on_destroyed(GameObject& object) {
  // Components leave in their disable hook; this catches any left behind.
  for (auto& c : object.components()) {
    // A component that is still queued has no entry, only world_, so both are checked.
    if (auto* col = dynamic_cast<Collider*>(c.get()); col && (col->entry_ || col->world_ == this))
      collider_disabled(*col);
    else if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && (rb->entry_ || rb->world_ == this))
      body_disabled(*rb);
  }
}

// --- registration ------------------------------------------------------------------------------

void PhysicsWorld::collider_enabled(Collider& c) {
  Impl& m = *impl_;
  // A second enable is ignored, whether the collider has an entry or is still queued, so it cannot
  // be registered twice.
  if (c.entry_ || std::find(m.pending_colliders.begin(), m.pending_colliders.end(), &c) !=
                      m.pending_colliders.end())
    return;
  m.pending_colliders.push_back(&c);
}

void PhysicsWorld::collider_disabled(Collider& c) {
  Impl& m = *impl_;
  // The queue holds raw pointers, so a collider disabled before it was taken in must be dropped
  // here.
  std::erase(m.pending_colliders, &c);
  if (c.entry_) m.remove_collider(*c.entry_);
  // Events hold raw collider pointers, so exits are not left for the next step. Inside a running
  // delivery this returns at once and the outer loop sends them.
  m.deliver(*engine_);
}

void PhysicsWorld::body_enabled(Rigidbody& rb) {
  Impl& m = *impl_;
  if (rb.entry_ ||
      std::find(m.pending_bodies.begin(), m.pending_bodies.end(), &rb) != m.pending_bodies.end())
    return;
  m.pending_bodies.push_back(&rb);
}

void PhysicsWorld::body_disabled(Rigidbody& rb) {
  Impl& m = *impl_;
  std::erase(m.pending_bodies, &rb);
  if (rb.entry_) {
    m.remove_body(*rb.entry_);
  }
}

// --- bodies ------------------------------------------------------------------------------------

Vec3 PhysicsWorld::velocity(const Rigidbody& rb) {
  impl_->take_in_pending();
  return rb.entry_ ? vec(rb.entry_->body->getLinearVelocity()) : Vec3(0, 0, 0);
}

void PhysicsWorld::set_velocity(Rigidbody& rb, const Vec3& v) {
  impl_->take_in_pending();
  if (!rb.entry_ || rb.entry_->kinematic) return;
  rb.entry_->body->setLinearVelocity(bt(v));
  // Bullet does not move a sleeping body, so without this the new velocity would have no effect
  // until something else woke it.
  rb.entry_->body->activate(true);
}

Vec3 PhysicsWorld::angular_velocity(const Rigidbody& rb) {
  impl_->take_in_pending();
  return rb.entry_ ? vec(rb.entry_->body->getAngularVelocity()) : Vec3(0, 0, 0);
}

void PhysicsWorld::set_angular_velocity(Rigidbody& rb, const Vec3& w) {
  impl_->take_in_pending();
  if (!rb.entry_ || rb.entry_->kinematic) return;
  rb.entry_->body->setAngularVelocity(bt(w));
  rb.entry_->body->activate(true);
}

Vec3 PhysicsWorld::velocity_at_point(const Rigidbody& rb, const Vec3& p) {
  impl_->take_in_pending();
  if (!rb.entry_) return {0, 0, 0};
  // Linear velocity plus spin cross offset from the centre of mass: velocity (1,0,0), spin (0,2,0)
  // and offset (0,0,3) give (1,0,0) + (6,0,0) = (7,0,0).
  const btRigidBody& b = *rb.entry_->body;
  // Measured from the object's pose, which game code may have moved since the last step.
  return vec(b.getLinearVelocity() + b.getAngularVelocity().cross(bt(p - body_origin(rb))));
}

void PhysicsWorld::add_force(Rigidbody& rb, const Vec3& f, const Vec3* at) {
  impl_->take_in_pending();
  if (!rb.entry_) return;
  btRigidBody& b = *rb.entry_->body;
  // A null `at` pushes through the centre of mass. Otherwise the offset adds torque: force
  // (0,10,0) applied 2 m along x gives (0,0,20).
  if (at)
    b.applyForce(bt(f), bt(*at - body_origin(rb)));
  else
    b.applyCentralForce(bt(f));
  b.activate(true);
}

void PhysicsWorld::add_torque(Rigidbody& rb, const Vec3& t) {
  impl_->take_in_pending();
  if (!rb.entry_) return;
  rb.entry_->body->applyTorque(bt(t));
  rb.entry_->body->activate(true);
}

void PhysicsWorld::add_impulse(Rigidbody& rb, const Vec3& j, const Vec3* at) {
  impl_->take_in_pending();
  if (!rb.entry_ || rb.entry_->kinematic) return;
  btRigidBody& b = *rb.entry_->body;
  if (at)
    b.applyImpulse(bt(j), bt(*at - body_origin(rb)));
  else
    b.applyCentralImpulse(bt(j));
  b.activate(true);
}

void PhysicsWorld::teleport(Rigidbody& rb, const Vec3& p, const Quat& q) {
  Impl& m = *impl_;
  // The object moves even without an entry, and before body_frame, which is handed the component
  // but no pose.
  rb.object().set_position(p);
  rb.object().set_rotation(q);
  m.take_in_pending();
  if (!rb.entry_) return;
  BodyEntry& b = *rb.entry_;
  b.body->setLinearVelocity(btVector3(0, 0, 0));
  b.body->setAngularVelocity(btVector3(0, 0, 0));
  // Bullet keeps separate velocities for interpolation; left alone, they would carry the old
  // motion past the move.
  b.body->setInterpolationLinearVelocity(btVector3(0, 0, 0));
  b.body->setInterpolationAngularVelocity(btVector3(0, 0, 0));
  // Forces added since the last step would otherwise push the body away from rest in the next one.
  b.body->clearForces();
  m.place_body(b, m.body_frame(rb));
  b.body->activate(true);
}

}  // namespace dravoline

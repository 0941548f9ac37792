// A body's compound shape, mass and Bullet settings, built again when its solids or settings change.

#include "platform/physics/PhysicsWorldImpl.h"

#include <algorithm>

namespace dravoline {

using namespace physics_detail;

namespace {

// Pose of `obj` in the space of its ancestor `base` (before base's own scale), from local values
// only, so it stays bit-identical while nothing in between changes.
void relative_pose(const GameObject& obj, const GameObject& base, Vec3& p, Quat& r, Vec3& s) {
  p = {0, 0, 0};
  r = identity_quat();
  s = {1, 1, 1};
  // Each ancestor's scale, rotation and offset are applied in turn, stopping short of base: a
  // child at x = 1 under a parent at x = 3 with scale 2 ends at 3 + 2 * 1 = 5.
  for (const GameObject* o = &obj; o && o != &base; o = o->parent()) {
    p = o->local_position() + o->local_rotation() * (o->local_scale() * p);
    r = o->local_rotation() * r;
    s = o->local_scale() * s;
  }
}

}  // namespace

btTransform PhysicsWorld::Impl::body_frame(const Rigidbody& rb) const {
  return bt(body_origin(rb), rb.object().rotation());
}

// Pose of a solid in its body's frame.
void PhysicsWorld::Impl::pose_in_body(const ColliderEntry& e, const BodyEntry& b, Vec3& p, Quat& r,
                                      Vec3& scale) const {
  const GameObject& base = b.rb->object();
  Vec3 rp, rs;
  Quat rr;
  relative_pose(e.collider->object(), base, rp, rr, rs);
  const Vec3 sb = base.lossy_scale();
  // Bullet keeps a body's centre of mass at its origin, so it is taken off here and write_back
  // allows for it. With base scale 2, a centre at y = 1 and a centre of mass at y = 0.5 give y =
  // 1.
  p = sb * (rp + rr * (rs * e.collider->center) - b.rb->center_of_mass);
  r = rr;
  scale = sb * rs;
}

// Works on the body outside the world and adds it back at the end, because Bullet takes the filter
// group, mask and bounds when a body is added.
void PhysicsWorld::Impl::rebuild(BodyEntry& b) {
  Rigidbody& rb = *b.rb;
  btRigidBody& body = *b.body;
  if (b.in_world) world.removeRigidBody(&body);
  b.in_world = false;

  // The old compound goes first, since refresh_shape below may free shapes that it points to.
  b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
  float friction = 0, restitution = 0;
  for (ColliderEntry* e : b.solids) {
    Vec3 p, scale;
    Quat r;
    pose_in_body(*e, b, p, r, scale);
    refresh_shape(*e, scale);
    // follow_objects compares these exactly to notice a solid that moved within its body.
    e->pose_pos = p;
    e->pose_rot = r;
    if (e->shape) b.compound->addChildShape(bt(p, r), e->shape.get());
    friction += e->collider->friction;
    restitution += e->collider->restitution;
  }
  const bool shaped = b.compound->getNumChildShapes() > 0;
  body.setCollisionShape(shaped ? static_cast<btCollisionShape*>(b.compound.get()) : &shapeless);
  // A child shape implies at least one solid, so the averages never divide by zero. Frictions 0.6
  // and 0.2 give 0.4.
  if (shaped) {
    body.setFriction(friction / static_cast<float>(b.solids.size()));
    body.setRestitution(restitution / static_cast<float>(b.solids.size()));
  }

  // The copies that settings_changed compares; the mass floor must match there, or a mass of 0
  // would cause a rebuild at every check. Bullet would also take mass 0 as immovable.
  b.mass = std::max(rb.mass, 1e-3f);
  b.kinematic = rb.is_kinematic;
  b.gravity = rb.use_gravity;
  b.can_sleep = rb.can_sleep;
  b.com = rb.center_of_mass;
  b.inertia = rb.inertia_tensor;

  int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  if (b.kinematic) {
    body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    body.setMassProps(0, btVector3(0, 0, 0));
  } else {
    body.setCollisionFlags(flags);
    btVector3 inertia(0, 0, 0);
    // A zero tensor asks for one worked out from the shapes.
    if (b.inertia != Vec3(0, 0, 0))
      inertia = bt(b.inertia);
    else if (shaped)
      b.compound->calculateLocalInertia(b.mass, inertia);
    else
      inertia = btVector3(1, 1, 1) * (b.mass / 6.0f);  // a 1 m cube
    body.setMassProps(b.mass, inertia);
  }
  body.updateInertiaTensor();
  // apply_drag does the slowing instead.
  body.setDamping(0, 0);
  body.setSleepingThresholds(0.05f, 0.05f);
  if (b.gravity)
    body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
  else
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  // Forced, because Bullet's plain setter will not leave DISABLE_DEACTIVATION once it is set.
  if (b.kinematic || !b.can_sleep)
    body.forceActivationState(DISABLE_DEACTIVATION);
  else
    body.forceActivationState(ACTIVE_TAG);

  if (shaped && !b.kinematic) {
    // Fast bodies sweep a sphere between steps instead of passing through thin walls.
    btVector3 lo, hi;
    b.compound->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 half = (hi - lo) * 0.5f;
    // Half extents 1, 0.5 and 2 give a threshold of 0.5 and a swept radius of 0.25, which sweeps
    // only moves longer than the thinnest half.
    const float smallest = std::min({half.x(), half.y(), half.z()});
    body.setCcdMotionThreshold(smallest);
    body.setCcdSweptSphereRadius(smallest * 0.5f);
  } else {
    body.setCcdMotionThreshold(0);
  }

  // Comes before the add, which computes the bounds from this pose; in_world is still false, so
  // place_body skips its own update.
  place_body(b, body_frame(rb));
  int group = btBroadphaseProxy::DefaultFilter, mask = btBroadphaseProxy::AllFilter;
  if (!shaped) {
    group = physics_detail::kShapelessGroup;
    mask = 0;
  } else if (b.kinematic) {
    group = btBroadphaseProxy::KinematicFilter;
    mask = btBroadphaseProxy::AllFilter ^
           (btBroadphaseProxy::StaticFilter | btBroadphaseProxy::KinematicFilter);
  }
  world.addRigidBody(&body, group, mask);
  // Bullet leaves a flagged body's gravity alone when adding it, so an earlier value would
  // otherwise stay.
  if (!b.gravity) body.setGravity(btVector3(0, 0, 0));
  b.in_world = true;
  b.dirty = false;
  b.reshaped = true;
}

// Sets the interpolation and motion poses too, so that Bullet does not blend across the jump, and
// records the object's pose so that follow_objects does not take it for a new move.
void PhysicsWorld::Impl::place_body(BodyEntry& b, const btTransform& t) {
  b.body->setWorldTransform(t);
  b.body->setInterpolationWorldTransform(t);
  b.motion.setWorldTransform(t);
  b.seen_pos = b.rb->object().position();
  b.seen_rot = b.rb->object().rotation();
  if (b.in_world) world.updateSingleAabb(b.body.get());
}

bool PhysicsWorld::Impl::settings_changed(const BodyEntry& b) const {
  const Rigidbody& rb = *b.rb;
  return std::max(rb.mass, 1e-3f) != b.mass || rb.is_kinematic != b.kinematic ||
         rb.use_gravity != b.gravity || rb.can_sleep != b.can_sleep || rb.center_of_mass != b.com ||
         rb.inertia_tensor != b.inertia;
}

// Searched by pointer because positions in solids do not match child indices: solids without a
// shape are left out, and Bullet moves the last child into a removed one's place.
int PhysicsWorld::Impl::child_index(const BodyEntry& b, const ColliderEntry& e) {
  if (!b.compound) return -1;
  for (int i = 0; i < b.compound->getNumChildShapes(); ++i)
    if (b.compound->getChildShape(i) == e.shape.get()) return i;
  return -1;
}

}  // namespace dravoline

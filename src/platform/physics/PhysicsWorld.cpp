#include "platform/physics/PhysicsWorld.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace dravoline {

namespace physics_detail {

// What a Bullet collision object stands for (its user index); its user pointer is the entry.
enum ObjectKind : int { kColliderObject = 1, kBodyObject = 2 };
// Triggers and bodies without solid colliders sit in the broadphase with an empty mask, so they
// make no pairs; triggers find their overlaps with contact tests after each step.
constexpr int kTriggerGroup = 1 << 6;
constexpr int kShapelessGroup = 1 << 7;

enum class ShapeKind { none, box, sphere, capsule, plane };

// What a collider's Bullet shape was built from, to notice edits of the fields or the scale.
struct ShapeKey {
  ShapeKind kind = ShapeKind::none;
  Vec3 dims{0, 0, 0};
  float radius = 0;
  float height = 0;
  int axis = 0;
  Vec3 scale{1, 1, 1};
  bool operator==(const ShapeKey&) const = default;
};

struct BodyEntry;

struct ColliderEntry {
  Collider* collider = nullptr;
  ShapeKind kind = ShapeKind::none;
  std::uint64_t serial = 0;  // registration order, which orders trigger events
  ShapeKey key;
  std::unique_ptr<btCollisionShape> shape;
  // Static solids and triggers have a collision object of their own; solids of a body are
  // children of its compound shape.
  std::unique_ptr<btCollisionObject> object;
  BodyEntry* body = nullptr;  // the body it moves with
  bool detached = false;      // lost its body; placed again at the next sync
  Vec3 pose_pos{0, 0, 0};     // world pose (own object) or pose in the body (compound child)
  Quat pose_rot = identity_quat();
  std::vector<ColliderEntry*> inside;  // triggers: overlapping colliders, by serial
  // What the pose was worked out from, so an object that did not move costs nothing.
  std::uint64_t seen_version = 0;
  Vec3 seen_center{0, 0, 0};
  bool moved = true;    // own object placed or moved since the last trigger test
  bool requery = true;  // a trigger whose own body changed: test it against everything
};

struct BodyEntry {
  Rigidbody* rb = nullptr;
  btDefaultMotionState motion;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  std::vector<ColliderEntry*> solids;
  bool in_world = false;
  bool dirty = true;
  // The object's pose as the world last wrote or saw it; anything else is a move by game code.
  Vec3 seen_pos{0, 0, 0};
  Quat seen_rot = identity_quat();
  // Settings the Bullet body was built with.
  float mass = 0;
  bool kinematic = false;
  bool gravity = true;
  bool can_sleep = true;
  Vec3 com{0, 0, 0};
  Vec3 inertia{0, 0, 0};
  // The pose and shape the last trigger test saw; a body that kept both tests nothing again.
  btTransform tested = btTransform::getIdentity();
  bool reshaped = true;
  bool moving = false;
};

}  // namespace physics_detail

using physics_detail::BodyEntry;
using physics_detail::ColliderEntry;
using physics_detail::ShapeKey;
using physics_detail::ShapeKind;

namespace {

btVector3 bt(const Vec3& v) {
  return {v.x, v.y, v.z};
}
btQuaternion bt(const Quat& q) {
  return {q.x, q.y, q.z, q.w};
}
Vec3 vec(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
Quat quat(const btQuaternion& q) {
  return glm::normalize(Quat(q.w(), q.x(), q.y(), q.z()));
}
btTransform bt(const Vec3& p, const Quat& q) {
  return btTransform(bt(q), bt(p));
}

Vec3 abs3(const Vec3& v) {
  return {std::abs(v.x), std::abs(v.y), std::abs(v.z)};
}
float max3(const Vec3& v) {
  return std::max({v.x, v.y, v.z});
}

ShapeKind kind_of(const Collider& c) {
  if (dynamic_cast<const BoxCollider*>(&c)) return ShapeKind::box;
  if (dynamic_cast<const SphereCollider*>(&c)) return ShapeKind::sphere;
  if (dynamic_cast<const CapsuleCollider*>(&c)) return ShapeKind::capsule;
  if (dynamic_cast<const PlaneCollider*>(&c)) return ShapeKind::plane;
  return ShapeKind::none;
}

ShapeKey shape_key(const Collider& c, ShapeKind kind, const Vec3& scale) {
  ShapeKey k;
  k.kind = kind;
  k.scale = abs3(scale);
  switch (kind) {
    case ShapeKind::box:
      k.dims = static_cast<const BoxCollider&>(c).size;
      break;
    case ShapeKind::sphere:
      k.radius = static_cast<const SphereCollider&>(c).radius;
      break;
    case ShapeKind::capsule: {
      const auto& cap = static_cast<const CapsuleCollider&>(c);
      k.radius = cap.radius;
      k.height = cap.height;
      k.axis = static_cast<int>(cap.direction);
      break;
    }
    case ShapeKind::plane:
      k.scale = {1, 1, 1};  // endless either way
      break;
    case ShapeKind::none:
      break;
  }
  return k;
}

std::unique_ptr<btCollisionShape> make_shape(const ShapeKey& k) {
  constexpr float kMin = 0.005f;
  switch (k.kind) {
    case ShapeKind::box: {
      const Vec3 he = glm::max(abs3(k.dims) * k.scale * 0.5f, Vec3(kMin));
      auto shape = std::make_unique<btBoxShape>(bt(he));
      // A margin larger than the box would turn it inside out.
      shape->setMargin(std::min(0.04f, 0.25f * std::min({he.x, he.y, he.z})));
      return shape;
    }
    case ShapeKind::sphere:
      return std::make_unique<btSphereShape>(std::max(kMin, std::abs(k.radius) * max3(k.scale)));
    case ShapeKind::capsule: {
      const int axis = std::clamp(k.axis, 0, 2);
      const float along = k.scale[axis];
      const float across = std::max(k.scale[(axis + 1) % 3], k.scale[(axis + 2) % 3]);
      const float r = std::max(kMin, std::abs(k.radius) * across);
      const float cyl = std::max(0.0f, std::abs(k.height) * along - 2 * r);
      if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cyl);
      if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cyl);
      return std::make_unique<btCapsuleShape>(r, cyl);
    }
    case ShapeKind::plane:
      return std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0);
    case ShapeKind::none:
      break;
  }
  return nullptr;
}

// Pose of `obj` in the space of its ancestor `base` (before base's own scale), from local values
// only, so it stays bit-identical while nothing in between changes.
void relative_pose(const GameObject& obj, const GameObject& base, Vec3& p, Quat& r, Vec3& s) {
  p = {0, 0, 0};
  r = identity_quat();
  s = {1, 1, 1};
  for (const GameObject* o = &obj; o && o != &base; o = o->parent()) {
    p = o->local_position() + o->local_rotation() * (o->local_scale() * p);
    r = o->local_rotation() * r;
    s = o->local_scale() * s;
  }
}

Vec3 body_origin(const Rigidbody& rb) {
  return rb.object().transform_point(rb.center_of_mass);
}

// Two boxes' largest gap along the fifteen separating axes: positive, they are apart by at least
// that; negative, they overlap by at least its size along every axis.
float box_gap(const btVector3& ha, const btTransform& ta, const btVector3& hb,
              const btTransform& tb) {
  const btMatrix3x3& ma = ta.getBasis();
  const btMatrix3x3& mb = tb.getBasis();
  const btVector3 a[3] = {ma.getColumn(0), ma.getColumn(1), ma.getColumn(2)};
  const btVector3 b[3] = {mb.getColumn(0), mb.getColumn(1), mb.getColumn(2)};
  const btVector3 d = tb.getOrigin() - ta.getOrigin();
  float gap = -BT_LARGE_FLOAT;
  auto axis = [&](const btVector3& l) {
    const float len2 = l.length2();
    if (len2 < 1e-10f) return;  // parallel edges: the face axes decide
    float ra = 0, rb = 0;
    for (int i = 0; i < 3; ++i) {
      ra += ha[i] * std::abs(a[i].dot(l));
      rb += hb[i] * std::abs(b[i].dot(l));
    }
    gap = std::max(gap, (std::abs(d.dot(l)) - ra - rb) / std::sqrt(len2));
  };
  for (int i = 0; i < 3; ++i) {
    axis(a[i]);
    axis(b[i]);
  }
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) axis(a[i].cross(b[j]));
  return gap;
}

enum class BoxOverlap { no, yes, unsure };

// Bullet rounds a box's edges by its margin. Boxes apart by more than a hair do not touch;
// boxes whose unrounded cores overlap by more than a hair do; the rest is Bullet's to say.
BoxOverlap box_overlap(const btCollisionShape* sa, const btTransform& ta,
                       const btCollisionShape* sb, const btTransform& tb) {
  if (sa->getShapeType() != BOX_SHAPE_PROXYTYPE || sb->getShapeType() != BOX_SHAPE_PROXYTYPE)
    return BoxOverlap::unsure;
  constexpr float kHair = 2e-3f;
  auto* a = static_cast<const btBoxShape*>(sa);
  auto* b = static_cast<const btBoxShape*>(sb);
  if (box_gap(a->getHalfExtentsWithMargin(), ta, b->getHalfExtentsWithMargin(), tb) > kHair)
    return BoxOverlap::no;
  if (box_gap(a->getHalfExtentsWithoutMargin(), ta, b->getHalfExtentsWithoutMargin(), tb) < -kHair)
    return BoxOverlap::yes;
  return BoxOverlap::unsure;
}


}  // namespace

struct PhysicsWorld::Impl {
  // Entries first: Bullet's world still reads its objects while it is torn down.
  std::vector<std::unique_ptr<ColliderEntry>> colliders;
  std::vector<std::unique_ptr<BodyEntry>> bodies;
  std::vector<ColliderEntry*> triggers;
  std::vector<Collider*> pending_colliders;
  std::vector<Rigidbody*> pending_bodies;
  std::uint64_t next_serial = 1;

  struct Event {
    bool enter;
    Collider* trigger;
    Collider* other;
    bool cancelled;
  };
  std::vector<Event> events;
  std::size_t next_event = 0;
  bool delivering = false;
  // Scratch for trigger tests, kept so that a step allocates nothing.
  std::vector<ColliderEntry*> found;
  std::vector<const btCollisionObject*> candidates;
  std::vector<const btCollisionObject*> movers;
  std::vector<ColliderEntry*> moved_entries;

  btSphereShape shapeless{0.05f};
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

  Impl() {
    world.setGravity(btVector3(0, -9.81f, 0));
    // Static objects only move when game code moves them; their boxes are refreshed then.
    world.setForceUpdateAllAabbs(false);
  }

  ~Impl() {
    for (auto& b : bodies)
      if (b->in_world) world.removeRigidBody(b->body.get());
    for (auto& c : colliders)
      if (c->object) world.removeCollisionObject(c->object.get());
  }

  // --- placement -------------------------------------------------------------------------------

  static BodyEntry* owner_of(const Collider& c) {
    for (const GameObject* o = &c.object(); o; o = o->parent())
      for (auto& comp : o->components())
        if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->entry_) return rb->entry_;
    return nullptr;
  }

  void world_pose(const Collider& c, Vec3& p, Quat& r) const {
    p = c.object().transform_point(c.center);
    r = c.object().rotation();
  }

  void refresh_shape(ColliderEntry& e, const Vec3& scale) {
    ShapeKey k = shape_key(*e.collider, e.kind, scale);
    if (e.shape && k == e.key) return;
    e.key = k;
    e.shape = make_shape(k);
    if (e.shape) e.shape->setUserPointer(&e);
  }

  void place_own_object(ColliderEntry& e) {
    Collider& c = *e.collider;
    refresh_shape(e, c.object().lossy_scale());
    if (!e.shape) return;
    e.object = std::make_unique<btCollisionObject>();
    e.object->setCollisionShape(e.shape.get());
    e.object->setUserIndex(physics_detail::kColliderObject);
    e.object->setUserPointer(&e);
    e.object->setFriction(c.friction);
    e.object->setRestitution(c.restitution);
    world_pose(c, e.pose_pos, e.pose_rot);
    e.object->setWorldTransform(bt(e.pose_pos, e.pose_rot));
    // Never simulated: kept out of the per-step bounds refresh, which follow_object does when
    // game code moves them.
    e.object->forceActivationState(ISLAND_SLEEPING);
    if (c.is_trigger) {
      e.object->setCollisionFlags(e.object->getCollisionFlags() |
                                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
      world.addCollisionObject(e.object.get(), physics_detail::kTriggerGroup, 0);
    } else {
      world.addCollisionObject(e.object.get(), btBroadphaseProxy::StaticFilter,
                               btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    }
  }

  // Puts a live collider where it belongs: into its body's compound, or into the world as a
  // static solid or a trigger.
  void attach(ColliderEntry& e) {
    e.detached = false;
    e.moved = true;
    BodyEntry* owner = owner_of(*e.collider);
    e.body = owner;
    const bool plane = e.kind == ShapeKind::plane;
    if (e.collider->is_trigger) {
      if (!e.object) {
        place_own_object(e);
        if (e.object) {
          triggers.push_back(&e);
          e.inside.reserve(8);  // a car meeting kerbs and zones does not grow it as it goes
        }
      }
    } else if (owner && !plane) {
      owner->solids.push_back(&e);
      owner->dirty = true;
    } else if (!e.object) {
      place_own_object(e);
    }
  }

  // Takes a solid out of its place (a body went away or took it over); its contacts stay.
  void detach_solid(ColliderEntry& e) {
    if (e.collider->is_trigger) return;
    if (e.object) {
      world.removeCollisionObject(e.object.get());
      e.object.reset();
    }
    if (e.body) unlist_from_body(e);
    e.detached = true;
    needs_sweep = true;
  }

  void unlist_from_body(ColliderEntry& e) {
    BodyEntry& b = *e.body;
    std::erase(b.solids, &e);
    if (b.compound && e.shape) b.compound->removeChildShape(e.shape.get());
    b.reshaped = true;
    b.dirty = true;
    needs_sweep = true;
    // An empty compound has no bounds; the body sits out until it is rebuilt.
    if (b.solids.empty() && b.in_world && b.body->getCollisionShape() == b.compound.get()) {
      world.removeRigidBody(b.body.get());
      b.in_world = false;
    }
    e.body = nullptr;
  }

  void add_collider(Collider& c) {
    auto owned = std::make_unique<ColliderEntry>();
    ColliderEntry& e = *owned;
    e.collider = &c;
    e.kind = kind_of(c);
    e.serial = next_serial++;
    c.entry_ = &e;
    colliders.push_back(std::move(owned));
    attach(e);
  }

  void add_body(Rigidbody& rb) {
    auto owned = std::make_unique<BodyEntry>();
    BodyEntry& b = *owned;
    b.rb = &rb;
    btRigidBody::btRigidBodyConstructionInfo info(1, &b.motion, &shapeless);
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserIndex(physics_detail::kBodyObject);
    b.body->setUserPointer(&b);
    rb.entry_ = &b;
    bodies.push_back(std::move(owned));
    // Colliders already in the world below this body now move with it.
    std::vector<Collider*> below;
    rb.object().get_components_in_children(below);
    for (Collider* c : below) {
      if (!c->entry_) continue;
      ColliderEntry& e = *c->entry_;
      if (owner_of(*c) == e.body) continue;
      if (c->is_trigger) {
        e.body = &b;
        e.requery = true;
      }
      else
        detach_solid(e);
    }
  }

  void remove_body(BodyEntry& b) {
    if (b.in_world) world.removeRigidBody(b.body.get());
    b.in_world = false;
    for (ColliderEntry* e : std::vector<ColliderEntry*>(b.solids)) {
      e->body = nullptr;
      e->detached = true;
    }
    b.solids.clear();
    for (auto& e : colliders)
      if (e->body == &b) {
        e->body = nullptr;
        e->detached = true;
      }
    b.rb->entry_ = nullptr;
    needs_sweep = true;
    std::erase_if(bodies, [&](auto& p) { return p.get() == &b; });
  }

  void remove_collider(ColliderEntry& e) {
    end_contacts_of(e);
    if (e.object && !e.collider->is_trigger) wake_bodies();
    if (e.object) world.removeCollisionObject(e.object.get());
    e.object.reset();
    if (e.body && !e.collider->is_trigger) unlist_from_body(e);
    std::erase(triggers, &e);
    e.collider->entry_ = nullptr;
    std::erase_if(colliders, [&](auto& p) { return p.get() == &e; });
  }

  // --- bodies ------------------------------------------------------------------------------------

  btTransform body_frame(const Rigidbody& rb) const {
    return bt(body_origin(rb), rb.object().rotation());
  }

  // Pose of a solid in its body's frame.
  void pose_in_body(const ColliderEntry& e, const BodyEntry& b, Vec3& p, Quat& r,
                    Vec3& scale) const {
    const GameObject& base = b.rb->object();
    Vec3 rp, rs;
    Quat rr;
    relative_pose(e.collider->object(), base, rp, rr, rs);
    const Vec3 sb = base.lossy_scale();
    p = sb * (rp + rr * (rs * e.collider->center) - b.rb->center_of_mass);
    r = rr;
    scale = sb * rs;
  }

  void rebuild(BodyEntry& b) {
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    if (b.in_world) world.removeRigidBody(&body);
    b.in_world = false;

    b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
    float friction = 0, restitution = 0;
    for (ColliderEntry* e : b.solids) {
      Vec3 p, scale;
      Quat r;
      pose_in_body(*e, b, p, r, scale);
      refresh_shape(*e, scale);
      e->pose_pos = p;
      e->pose_rot = r;
      if (e->shape) b.compound->addChildShape(bt(p, r), e->shape.get());
      friction += e->collider->friction;
      restitution += e->collider->restitution;
    }
    const bool shaped = b.compound->getNumChildShapes() > 0;
    body.setCollisionShape(shaped ? static_cast<btCollisionShape*>(b.compound.get()) : &shapeless);
    if (shaped) {
      body.setFriction(friction / static_cast<float>(b.solids.size()));
      body.setRestitution(restitution / static_cast<float>(b.solids.size()));
    }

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
      if (b.inertia != Vec3(0, 0, 0))
        inertia = bt(b.inertia);
      else if (shaped)
        b.compound->calculateLocalInertia(b.mass, inertia);
      else
        inertia = btVector3(1, 1, 1) * (b.mass / 6.0f);  // a 1 m cube
      body.setMassProps(b.mass, inertia);
    }
    body.updateInertiaTensor();
    body.setDamping(0, 0);
    body.setSleepingThresholds(0.05f, 0.05f);
    if (b.gravity)
      body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    else
      body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    if (b.kinematic || !b.can_sleep)
      body.forceActivationState(DISABLE_DEACTIVATION);
    else
      body.forceActivationState(ACTIVE_TAG);

    if (shaped && !b.kinematic) {
      // Fast bodies sweep a sphere between steps instead of passing through thin walls.
      btVector3 lo, hi;
      b.compound->getAabb(btTransform::getIdentity(), lo, hi);
      const btVector3 half = (hi - lo) * 0.5f;
      const float smallest = std::min({half.x(), half.y(), half.z()});
      body.setCcdMotionThreshold(smallest);
      body.setCcdSweptSphereRadius(smallest * 0.5f);
    } else {
      body.setCcdMotionThreshold(0);
    }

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
    if (!b.gravity) body.setGravity(btVector3(0, 0, 0));
    b.in_world = true;
    b.dirty = false;
    b.reshaped = true;
  }

  void place_body(BodyEntry& b, const btTransform& t) {
    b.body->setWorldTransform(t);
    b.body->setInterpolationWorldTransform(t);
    b.motion.setWorldTransform(t);
    b.seen_pos = b.rb->object().position();
    b.seen_rot = b.rb->object().rotation();
    if (b.in_world) world.updateSingleAabb(b.body.get());
  }

  bool settings_changed(const BodyEntry& b) const {
    const Rigidbody& rb = *b.rb;
    return std::max(rb.mass, 1e-3f) != b.mass || rb.is_kinematic != b.kinematic ||
           rb.use_gravity != b.gravity || rb.can_sleep != b.can_sleep ||
           rb.center_of_mass != b.com || rb.inertia_tensor != b.inertia;
  }

  // --- sync ------------------------------------------------------------------------------------

  void take_in_pending() {
    if (pending_bodies.empty() && pending_colliders.empty() && !needs_sweep) return;
    needs_sweep = false;
    // Bodies first, so that colliders enabled with them go into them.
    for (Rigidbody* rb : std::exchange(pending_bodies, {})) add_body(*rb);
    for (Collider* c : std::exchange(pending_colliders, {})) add_collider(*c);
    for (auto& e : colliders)
      if (e->detached) attach(*e);
    for (auto& b : bodies)
      if (b->dirty) rebuild(*b);
  }
  bool needs_sweep = false;  // a body is dirty or a collider detached

  // Static solids and triggers follow their objects.
  void follow_object(ColliderEntry& e) {
    if (!e.object) return;
    const GameObject& o = e.collider->object();
    const ShapeKey before = e.key;
    refresh_shape(e, o.lossy_scale());
    const bool reshaped = !(before == e.key);
    if (reshaped) e.object->setCollisionShape(e.shape.get());
    const std::uint64_t version = o.pose_version();
    if (!reshaped && version == e.seen_version && e.collider->center == e.seen_center) return;
    e.seen_version = version;
    e.seen_center = e.collider->center;
    Vec3 p;
    Quat r;
    world_pose(*e.collider, p, r);
    if (reshaped || p != e.pose_pos || r != e.pose_rot) {
      e.pose_pos = p;
      e.pose_rot = r;
      e.object->setWorldTransform(bt(p, r));
      world.updateSingleAabb(e.object.get());
      e.moved = true;
      if (!e.collider->is_trigger) wake_bodies();
    }
  }

  // Bodies asleep on a static collider that moved or went away must fall or be pushed again.
  void wake_bodies() {
    for (auto& b : bodies)
      if (b->in_world && !b->kinematic && !b->body->isActive()) b->body->activate(true);
  }

  void follow_objects() {
    for (auto& b : bodies) {
      if (settings_changed(*b)) b->dirty = true;
      for (ColliderEntry* e : b->solids) {
        Vec3 p, scale;
        Quat r;
        pose_in_body(*e, *b, p, r, scale);
        if (!(shape_key(*e->collider, e->kind, scale) == e->key)) b->dirty = true;
        if (b->dirty || (p == e->pose_pos && r == e->pose_rot)) continue;
        e->pose_pos = p;
        e->pose_rot = r;
        const int i = child_index(*b, *e);
        if (i >= 0) b->compound->updateChildTransform(i, bt(p, r), true);
        b->reshaped = true;
      }
      if (b->dirty) {
        rebuild(*b);
        continue;
      }
      const GameObject& o = b->rb->object();
      if (b->kinematic) {
        const btTransform t = body_frame(*b->rb);
        b->motion.setWorldTransform(t);
        b->body->setWorldTransform(t);
        if (b->in_world) world.updateSingleAabb(b->body.get());
      } else if (o.position() != b->seen_pos || o.rotation() != b->seen_rot) {
        // Game code moved the object: the body goes with it and keeps its velocity.
        place_body(*b, body_frame(*b->rb));
        b->body->activate(true);
      }
    }
    for (auto& e : colliders) follow_object(*e);
  }

  static int child_index(const BodyEntry& b, const ColliderEntry& e) {
    if (!b.compound) return -1;
    for (int i = 0; i < b.compound->getNumChildShapes(); ++i)
      if (b.compound->getChildShape(i) == e.shape.get()) return i;
    return -1;
  }

  void apply_drag(float dt) {
    for (auto& b : bodies) {
      if (!b->in_world || b->kinematic) continue;
      const Rigidbody& rb = *b->rb;
      if (rb.drag > 0)
        b->body->setLinearVelocity(b->body->getLinearVelocity() / (1 + rb.drag * dt));
      if (rb.angular_drag > 0)
        b->body->setAngularVelocity(b->body->getAngularVelocity() / (1 + rb.angular_drag * dt));
    }
  }

  void write_back() {
    for (auto& b : bodies) {
      if (!b->in_world || b->kinematic) continue;
      GameObject& o = b->rb->object();
      const btTransform& t = b->body->getWorldTransform();
      const Quat r = quat(t.getRotation());
      o.set_rotation(r);
      o.set_position(vec(t.getOrigin()) - r * (o.lossy_scale() * b->com));
      b->seen_pos = o.position();
      b->seen_rot = o.rotation();
    }
  }

  // --- triggers --------------------------------------------------------------------------------

  // Whether a trigger reports `obj` at all: never itself, its own object or its own body.
  static bool wanted(const ColliderEntry& trigger, const btCollisionObject* obj) {
    if (obj == trigger.object.get()) return false;
    if (obj->getUserIndex() == physics_detail::kBodyObject) {
      auto* b = static_cast<const BodyEntry*>(obj->getUserPointer());
      return b != trigger.body && !b->solids.empty();
    }
    if (obj->getUserIndex() == physics_detail::kColliderObject) {
      auto* c = static_cast<const ColliderEntry*>(obj->getUserPointer());
      if (&c->collider->object() == &trigger.collider->object()) return false;
      return !(trigger.body && c->body == trigger.body);
    }
    return false;
  }

  // Bullet's exact answer for one pair, for the shapes the box test cannot settle.
  struct TriggerQuery : btCollisionWorld::ContactResultCallback {
    const ColliderEntry& trigger;
    std::vector<ColliderEntry*>& out;
    TriggerQuery(const ColliderEntry& t, std::vector<ColliderEntry*>& o) : trigger(t), out(o) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return wanted(trigger, static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
      if (cp.getDistance() > 1e-4f) return 0;
      const btCollisionObjectWrapper* other =
          w0->getCollisionObject() == trigger.object.get() ? w1 : w0;
      auto* e = static_cast<ColliderEntry*>(other->getCollisionShape()->getUserPointer());
      const btCollisionObject* obj = other->getCollisionObject();
      if (!e && obj->getUserIndex() == physics_detail::kBodyObject) {
        auto* b = static_cast<const BodyEntry*>(obj->getUserPointer());
        if (!b->solids.empty()) e = b->solids.front();
      }
      if (e && std::find(out.begin(), out.end(), e) == out.end()) out.push_back(e);
      return 0;
    }
  };

  // The objects whose boxes overlap a trigger's, from the broadphase.
  struct Candidates : btBroadphaseAabbCallback {
    const ColliderEntry& trigger;
    std::vector<const btCollisionObject*>& out;
    Candidates(const ColliderEntry& t, std::vector<const btCollisionObject*>& o)
        : trigger(t), out(o) {}
    bool process(const btBroadphaseProxy* proxy) override {
      auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      if (wanted(trigger, obj)) out.push_back(obj);
      return true;
    }
  };

  void queue(bool enter, ColliderEntry& trigger, ColliderEntry& other) {
    events.push_back({enter, trigger.collider, other.collider, false});
  }

  // A contact that ends before its enter was delivered is dropped quietly.
  void queue_exit(ColliderEntry& trigger, ColliderEntry& other) {
    for (std::size_t i = delivering ? next_event : 0; i < events.size(); ++i) {
      Event& ev = events[i];
      if (ev.enter && !ev.cancelled && ev.trigger == trigger.collider &&
          ev.other == other.collider) {
        ev.cancelled = true;
        return;
      }
    }
    queue(false, trigger, other);
  }

  void end_contacts_of(ColliderEntry& e) {
    for (ColliderEntry* o : std::exchange(e.inside, {})) queue_exit(e, *o);
    for (ColliderEntry* t : triggers) {
      auto it = std::find(t->inside.begin(), t->inside.end(), &e);
      if (it == t->inside.end()) continue;
      t->inside.erase(it);
      queue_exit(*t, e);
    }
  }

  // Each step a trigger is tested only against what moved since the last step (or everything,
  // when the trigger itself moved): static against static never changes its answer. Box pairs,
  // the game's every trigger, are settled by a separating-axis test; only a pair within a
  // millimetre of touching goes to Bullet.
  void test_triggers() {
    for (ColliderEntry* t : triggers) follow_object(*t);
    movers.clear();
    for (auto& b : bodies) {
      b->moving = false;
      if (!b->in_world || b->solids.empty()) continue;
      const btTransform& now = b->body->getWorldTransform();
      if (!b->reshaped && now == b->tested) continue;
      b->moving = true;
      b->reshaped = false;
      b->tested = now;
      movers.push_back(b->body.get());
    }
    moved_entries.clear();
    for (auto& e : colliders)
      if (e->moved || e->requery) {
        moved_entries.push_back(e.get());
        if (e->object) movers.push_back(e->object.get());
      }
    for (ColliderEntry* t : triggers) {
      found.clear();
      if (t->moved || t->requery) {
        candidates.clear();
        btVector3 lo, hi;
        t->object->getCollisionShape()->getAabb(t->object->getWorldTransform(), lo, hi);
        Candidates cb(*t, candidates);
        broadphase.aabbTest(lo, hi, cb);
        for (const btCollisionObject* obj : candidates) test_pair(*t, obj);
      } else {
        for (ColliderEntry* o : t->inside)
          if (!moving(*o)) found.push_back(o);
        const btBroadphaseProxy* tp = t->object->getBroadphaseHandle();
        for (const btCollisionObject* obj : movers) {
          const btBroadphaseProxy* op = obj->getBroadphaseHandle();
          if (!op || !wanted(*t, obj) ||
              !TestAabbAgainstAabb2(tp->m_aabbMin, tp->m_aabbMax, op->m_aabbMin, op->m_aabbMax))
            continue;
          test_pair(*t, obj);
        }
      }
      std::sort(found.begin(), found.end(), by_serial);
      for (ColliderEntry* o : t->inside)
        if (!std::binary_search(found.begin(), found.end(), o, by_serial)) queue(false, *t, *o);
      for (ColliderEntry* o : found)
        if (!std::binary_search(t->inside.begin(), t->inside.end(), o, by_serial))
          queue(true, *t, *o);
      t->inside.assign(found.begin(), found.end());
    }
    for (ColliderEntry* e : moved_entries) e->moved = e->requery = false;
  }

  static bool moving(const ColliderEntry& e) {
    if (e.object) return e.moved;
    return e.body && e.body->moving;
  }

  // Adds the colliders of `obj` that overlap the trigger to `found`.
  void test_pair(const ColliderEntry& t, const btCollisionObject* obj) {
    const btCollisionShape* ts = t.object->getCollisionShape();
    const btTransform& tt = t.object->getWorldTransform();
    const std::size_t mark = found.size();
    bool settled = true;
    if (obj->getUserIndex() == physics_detail::kBodyObject) {
      auto* b = static_cast<const BodyEntry*>(obj->getUserPointer());
      const btCompoundShape* compound = b->compound.get();
      if (compound && obj->getCollisionShape() == compound) {
        for (int i = 0; i < compound->getNumChildShapes() && settled; ++i) {
          const btCollisionShape* cs = compound->getChildShape(i);
          const BoxOverlap r =
              box_overlap(ts, tt, cs, obj->getWorldTransform() * compound->getChildTransform(i));
          if (r == BoxOverlap::unsure) settled = false;
          if (r == BoxOverlap::yes) add_found(static_cast<ColliderEntry*>(cs->getUserPointer()));
        }
      } else {
        settled = false;
      }
    } else {
      const BoxOverlap r = box_overlap(ts, tt, obj->getCollisionShape(), obj->getWorldTransform());
      if (r == BoxOverlap::unsure) settled = false;
      if (r == BoxOverlap::yes)
        add_found(static_cast<ColliderEntry*>(obj->getCollisionShape()->getUserPointer()));
    }
    if (settled) return;
    found.resize(mark);
    TriggerQuery q(t, found);
    world.contactPairTest(t.object.get(), const_cast<btCollisionObject*>(obj), q);
  }

  void add_found(ColliderEntry* e) {
    if (e && std::find(found.begin(), found.end(), e) == found.end()) found.push_back(e);
  }

  static bool by_serial(const ColliderEntry* a, const ColliderEntry* b) {
    return a->serial < b->serial;
  }

  void deliver(Engine& engine) {
    if (delivering) return;
    delivering = true;
    for (next_event = 0; next_event < events.size();) {
      const Event ev = events[next_event++];
      // A trigger that is being destroyed hears nothing more (a scene unload ends every contact).
      if (ev.cancelled || ev.trigger->object().destroyed()) continue;
      if (ev.enter)
        engine.deliver_trigger_enter(ev.trigger->object(), *ev.other);
      else
        engine.deliver_trigger_exit(ev.trigger->object(), *ev.other);
    }
    events.clear();
    next_event = 0;
    delivering = false;
  }

  // --- rays ------------------------------------------------------------------------------------

  // Nearest solid along a ray. Boxes, spheres and planes are intersected exactly: Bullet's
  // iterative convex casts lose centimetres on large boxes such as a ground slab.
  struct RayQuery : btBroadphaseRayCallback {
    btVector3 from, to, dir;
    float length;
    const btCollisionObject* ignore;
    float best = 1;  // fraction of the ray
    btVector3 normal{0, 1, 0};
    const btCollisionObject* hit = nullptr;
    int child = -1;

    RayQuery(const btVector3& f, const btVector3& t, const btCollisionObject* ig)
        : from(f), to(t), dir((t - f).normalized()), length((t - f).length()), ignore(ig) {
      for (int i = 0; i < 3; ++i) {
        m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
        m_signs[i] = m_rayDirectionInverse[i] < 0;
      }
      m_lambda_max = length;
    }

    bool process(const btBroadphaseProxy* proxy) override {
      auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      if (obj == ignore || !obj->hasContactResponse()) return true;
      if (proxy->m_collisionFilterGroup &
          (physics_detail::kTriggerGroup | physics_detail::kShapelessGroup))
        return true;
      test(obj, obj->getCollisionShape(), obj->getWorldTransform(), -1);
      return true;
    }

    void offer(float fraction, const btVector3& n, const btCollisionObject* obj, int index) {
      if (fraction < 0 || fraction >= best) return;
      best = fraction;
      normal = n;
      hit = obj;
      child = index;
    }

    void test(const btCollisionObject* obj, const btCollisionShape* shape, const btTransform& t,
              int index) {
      const btTransform inv = t.inverse();
      const btVector3 o = inv * from;
      const btVector3 d = inv.getBasis() * dir;
      switch (shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
          const btVector3 he = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
          float t0 = -BT_LARGE_FLOAT, t1 = BT_LARGE_FLOAT;
          int axis = -1;
          for (int i = 0; i < 3; ++i) {
            if (std::abs(d[i]) < 1e-9f) {
              if (o[i] < -he[i] || o[i] > he[i]) return;
              continue;
            }
            float a = (-he[i] - o[i]) / d[i], b = (he[i] - o[i]) / d[i];
            if (a > b) std::swap(a, b);
            if (a > t0) {
              t0 = a;
              axis = i;
            }
            t1 = std::min(t1, b);
            if (t0 > t1) return;
          }
          if (axis < 0 || t0 < 0) return;  // starts inside: not a hit
          btVector3 n(0, 0, 0);
          n[axis] = d[axis] > 0 ? -1 : 1;
          offer(t0 / length, t.getBasis() * n, obj, index);
          return;
        }
        case SPHERE_SHAPE_PROXYTYPE: {
          const float r = static_cast<const btSphereShape*>(shape)->getRadius();
          const float bq = o.dot(d), c = o.dot(o) - r * r;
          if (c < 0) return;
          const float disc = bq * bq - c;
          if (disc < 0) return;
          const float tt = -bq - std::sqrt(disc);
          if (tt < 0) return;
          offer(tt / length, t.getBasis() * ((o + d * tt) / r), obj, index);
          return;
        }
        case STATIC_PLANE_PROXYTYPE: {
          auto* plane = static_cast<const btStaticPlaneShape*>(shape);
          const btVector3& n = plane->getPlaneNormal();
          const float side = n.dot(o) - plane->getPlaneConstant();
          const float closing = n.dot(d);
          if (side < 0 || closing >= 0) return;
          offer(-side / closing / length, t.getBasis() * n, obj, index);
          return;
        }
        case COMPOUND_SHAPE_PROXYTYPE: {
          auto* compound = static_cast<const btCompoundShape*>(shape);
          for (int i = 0; i < compound->getNumChildShapes(); ++i)
            test(obj, compound->getChildShape(i), t * compound->getChildTransform(i), i);
          return;
        }
        default: {
          btCollisionWorld::ClosestRayResultCallback cb(from, to);
          btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                          btTransform(btQuaternion::getIdentity(), to),
                                          const_cast<btCollisionObject*>(obj), shape, t, cb);
          if (cb.hasHit()) offer(cb.m_closestHitFraction, cb.m_hitNormalWorld, obj, index);
          return;
        }
      }
    }
  };
};

// --- PhysicsWorld ------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(&engine), impl_(std::make_unique<Impl>()) {
  // Components enabled before the world existed join it now.
  for (GameObject* o : engine.all_objects())
    for (auto& c : o->components()) {
      if (!c->is_active_and_enabled()) continue;
      if (auto* rb = dynamic_cast<Rigidbody*>(c.get())) {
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
  for (auto& b : impl_->bodies)
    if (b->in_world && !b->kinematic && b->gravity) b->body->setGravity(bt(g));
}

std::size_t PhysicsWorld::body_count() const {
  return impl_->bodies.size();
}
std::size_t PhysicsWorld::collider_count() const {
  return impl_->colliders.size();
}

void PhysicsWorld::sync() {
  impl_->take_in_pending();
  impl_->follow_objects();
}

void PhysicsWorld::on_fixed_step(double dt) {
  Impl& m = *impl_;
  sync();
  m.apply_drag(static_cast<float>(dt));
  m.world.stepSimulation(static_cast<btScalar>(dt), 1, static_cast<btScalar>(dt));
  ++steps_;
  m.write_back();
  m.world.updateAabbs();  // rays and contact tests between steps see where bodies are now
  m.test_triggers();
  m.deliver(*engine_);
}

void PhysicsWorld::on_destroyed(GameObject& object) {
  // Components leave in their disable hook; this catches any left behind.
  for (auto& c : object.components()) {
    if (auto* col = dynamic_cast<Collider*>(c.get()); col && (col->entry_ || col->world_ == this))
      collider_disabled(*col);
    else if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && (rb->entry_ || rb->world_ == this))
      body_disabled(*rb);
  }
}

std::optional<RaycastHit> PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction,
                                                float max_distance, const Rigidbody* ignore) {
  Impl& m = *impl_;
  m.take_in_pending();
  const float len = glm::length(direction);
  if (!(len > 1e-6f) || !(max_distance > 0)) return std::nullopt;
  const Vec3 d = direction / len;
  const btVector3 from = bt(origin), to = bt(origin + d * max_distance);
  const btCollisionObject* ig = ignore && ignore->entry_ ? ignore->entry_->body.get() : nullptr;
  Impl::RayQuery q(from, to, ig);
  m.broadphase.rayTest(from, to, q);
  if (!q.hit) return std::nullopt;

  RaycastHit hit;
  hit.distance = q.best * max_distance;
  hit.point = origin + d * hit.distance;
  hit.normal = glm::normalize(vec(q.normal));
  const btCollisionObject* obj = q.hit;
  if (obj->getUserIndex() == physics_detail::kBodyObject) {
    auto* b = static_cast<const BodyEntry*>(obj->getUserPointer());
    hit.rigidbody = b->rb;
    ColliderEntry* e = nullptr;
    if (b->compound && q.child >= 0 && q.child < b->compound->getNumChildShapes())
      e = static_cast<ColliderEntry*>(b->compound->getChildShape(q.child)->getUserPointer());
    if (!e && !b->solids.empty()) e = b->solids.front();
    hit.collider = e ? e->collider : nullptr;
  } else if (obj->getUserIndex() == physics_detail::kColliderObject) {
    hit.collider = static_cast<const ColliderEntry*>(obj->getUserPointer())->collider;
  }
  return hit;
}

// --- registration ------------------------------------------------------------------------------

void PhysicsWorld::collider_enabled(Collider& c) {
  Impl& m = *impl_;
  if (c.entry_ || std::find(m.pending_colliders.begin(), m.pending_colliders.end(), &c) !=
                      m.pending_colliders.end())
    return;
  m.pending_colliders.push_back(&c);
}

void PhysicsWorld::collider_disabled(Collider& c) {
  Impl& m = *impl_;
  std::erase(m.pending_colliders, &c);
  if (c.entry_) m.remove_collider(*c.entry_);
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
  const btRigidBody& b = *rb.entry_->body;
  // Measured from the object's pose, which game code may have moved since the last step.
  return vec(b.getLinearVelocity() + b.getAngularVelocity().cross(bt(p - body_origin(rb))));
}

void PhysicsWorld::add_force(Rigidbody& rb, const Vec3& f, const Vec3* at) {
  impl_->take_in_pending();
  if (!rb.entry_) return;
  btRigidBody& b = *rb.entry_->body;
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
  rb.object().set_position(p);
  rb.object().set_rotation(q);
  m.take_in_pending();
  if (!rb.entry_) return;
  BodyEntry& b = *rb.entry_;
  b.body->setLinearVelocity(btVector3(0, 0, 0));
  b.body->setAngularVelocity(btVector3(0, 0, 0));
  b.body->setInterpolationLinearVelocity(btVector3(0, 0, 0));
  b.body->setInterpolationAngularVelocity(btVector3(0, 0, 0));
  b.body->clearForces();
  m.place_body(b, m.body_frame(rb));
  b.body->activate(true);
}

}  // namespace dravoline

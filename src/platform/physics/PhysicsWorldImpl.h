#pragma once
// The physics world's inside, shared by its files: the entries that stand for colliders and
// bodies in Bullet, conversions, and the world's state (Impl). Only the physics files include it.

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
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
  // Set by mark_moved, which lists the entry in moved_entries, and cleared by the trigger test.
  bool moved = false;    // own object placed or moved since the last trigger test
  bool requery = false;  // a trigger whose own body changed: test it against everything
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

inline btVector3 bt(const Vec3& v) {
  return {v.x, v.y, v.z};
}

inline btQuaternion bt(const Quat& q) {
  return {q.x, q.y, q.z, q.w};
}

inline btTransform bt(const Vec3& p, const Quat& q) {
  return btTransform(bt(q), bt(p));
}

inline Vec3 vec(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}

inline Quat quat(const btQuaternion& q) {
  return glm::normalize(Quat(q.w(), q.x(), q.y(), q.z()));
}

inline Vec3 abs3(const Vec3& v) {
  return {std::abs(v.x), std::abs(v.y), std::abs(v.z)};
}

inline float max3(const Vec3& v) {
  return std::max({v.x, v.y, v.z});
}

inline Vec3 body_origin(const Rigidbody& rb) {
  return rb.object().transform_point(rb.center_of_mass);
}

// What a collider's shape is, and the key its Bullet shape is built from (BulletShapes.cpp).
ShapeKind kind_of(const Collider& c);
ShapeKey shape_key(const Collider& c, ShapeKind kind, const Vec3& scale);
// Whether the collider's own fields still give `key` (its scale aside). Asked of every static
// collider every step, so it is inline.
inline bool same_fields(const Collider& c, const ShapeKey& k) {
  switch (k.kind) {
    case ShapeKind::box:
      return static_cast<const BoxCollider&>(c).size == k.dims;
    case ShapeKind::sphere:
      return static_cast<const SphereCollider&>(c).radius == k.radius;
    case ShapeKind::capsule: {
      const auto& cap = static_cast<const CapsuleCollider&>(c);
      return cap.radius == k.radius && cap.height == k.height &&
             static_cast<int>(cap.direction) == k.axis;
    }
    case ShapeKind::plane:
    case ShapeKind::none:
      break;
  }
  return true;
}

// Whether a collider with an object of its own is still where its entry has it, in its shape.
inline bool unchanged(const ColliderEntry& e) {
  return e.collider->object().pose_version() == e.seen_version &&
         e.collider->center == e.seen_center && same_fields(*e.collider, e.key);
}

}  // namespace physics_detail

using physics_detail::BodyEntry;
using physics_detail::ColliderEntry;
using physics_detail::ShapeKey;
using physics_detail::ShapeKind;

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
  // The entries marked moved (or to query again) since the last trigger test.
  std::vector<ColliderEntry*> moved_entries;
  std::vector<btCollisionObject*> awake;  // scratch for refresh_body_boxes
  // Scratch for rays cast together.
  std::vector<const btDbvtNode*> ray_stack;
  std::vector<const btDbvtNode*> ray_leaves;
  btSphereShape shapeless{0.05f};
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  bool needs_sweep = false;  // a body is dirty or a collider detached

  Impl();
  ~Impl();

  // --- placement and sync (ObjectSync.cpp) ---
  static BodyEntry* owner_of(const Collider& c);
  void world_pose(const Collider& c, Vec3& p, Quat& r) const;
  void place_own_object(ColliderEntry& e);
  // Puts a live collider where it belongs: into its body's compound, or into the world as a
  // static solid or a trigger.
  void attach(ColliderEntry& e);
  // Takes a solid out of its place (a body went away or took it over); its contacts stay.
  void detach_solid(ColliderEntry& e);
  void unlist_from_body(ColliderEntry& e);
  void add_collider(Collider& c);
  void add_body(Rigidbody& rb);
  void remove_body(BodyEntry& b);
  void remove_collider(ColliderEntry& e);
  // Before every query and force: inline, since there is nearly always nothing to take in.
  void take_in_pending() {
    if (!pending_bodies.empty() || !pending_colliders.empty() || needs_sweep) take_in_now();
  }
  void take_in_now();
  void mark_moved(ColliderEntry& e) {
    if (!e.moved && !e.requery) moved_entries.push_back(&e);
    e.moved = true;
  }
  void mark_requery(ColliderEntry& e) {
    if (!e.moved && !e.requery) moved_entries.push_back(&e);
    e.requery = true;
  }
  // Static solids and triggers follow their objects.
  void follow_object(ColliderEntry& e);
  // Bodies asleep on a static collider that moved or went away must fall or be pushed again.
  void wake_bodies();
  void follow_objects();
  void apply_drag(float dt);
  void write_back();
  // What world.updateAabbs() does, without its walk over every static object: only bodies are
  // ever active (statics and triggers sleep for good), taken in the world's own order.
  void refresh_body_boxes();

  // --- shapes (BulletShapes.cpp) ---
  void refresh_shape(ColliderEntry& e, const Vec3& scale);

  // --- bodies (CompoundRebuild.cpp) ---
  btTransform body_frame(const Rigidbody& rb) const;
  // Pose of a solid in its body's frame.
  void pose_in_body(const ColliderEntry& e, const BodyEntry& b, Vec3& p, Quat& r,
                    Vec3& scale) const;
  void rebuild(BodyEntry& b);
  void place_body(BodyEntry& b, const btTransform& t);
  bool settings_changed(const BodyEntry& b) const;
  static int child_index(const BodyEntry& b, const ColliderEntry& e);

  // --- triggers (TriggerContacts.cpp) ---
  void queue(bool enter, ColliderEntry& trigger, ColliderEntry& other);
  // A contact that ends before its enter was delivered is dropped quietly.
  void queue_exit(ColliderEntry& trigger, ColliderEntry& other);
  void end_contacts_of(ColliderEntry& e);
  // Each step a trigger is tested only against what moved since the last step (or everything,
  // when the trigger itself moved): static against static never changes its answer. Box pairs,
  // the game's every trigger, are settled by a separating-axis test; only a pair within 2 mm
  // of touching goes to Bullet.
  void test_triggers();
  static bool moving(const ColliderEntry& e);
  // Adds the colliders of `obj` that overlap the trigger to `found`.
  void test_pair(const ColliderEntry& t, const btCollisionObject* obj);
  void add_found(ColliderEntry* e);
  static bool by_serial(const ColliderEntry* a, const ColliderEntry* b);
  void deliver(Engine& engine);
};

}  // namespace dravoline

// Colliders and bodies taken into the world, placed, and kept in step with their objects.

#include "platform/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <utility>

namespace dravoline {

using namespace physics_detail;

BodyEntry* PhysicsWorld::Impl::owner_of(const Collider& c) {
  for (const GameObject* o = &c.object(); o; o = o->parent())
    for (auto& comp : o->components())
      if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->entry_) return rb->entry_;
  return nullptr;
}

void PhysicsWorld::Impl::world_pose(const Collider& c, Vec3& p, Quat& r) const {
  p = c.object().transform_point(c.center);
  r = c.object().rotation();
}

void PhysicsWorld::Impl::place_own_object(ColliderEntry& e) {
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
void PhysicsWorld::Impl::attach(ColliderEntry& e) {
  e.detached = false;
  mark_moved(e);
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
void PhysicsWorld::Impl::detach_solid(ColliderEntry& e) {
  if (e.collider->is_trigger) return;
  if (e.object) {
    world.removeCollisionObject(e.object.get());
    e.object.reset();
  }
  if (e.body) unlist_from_body(e);
  e.detached = true;
  needs_sweep = true;
}

void PhysicsWorld::Impl::unlist_from_body(ColliderEntry& e) {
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

void PhysicsWorld::Impl::add_collider(Collider& c) {
  auto owned = std::make_unique<ColliderEntry>();
  ColliderEntry& e = *owned;
  e.collider = &c;
  e.kind = kind_of(c);
  e.serial = next_serial++;
  c.entry_ = &e;
  colliders.push_back(std::move(owned));
  attach(e);
}

void PhysicsWorld::Impl::add_body(Rigidbody& rb) {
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
      mark_requery(e);
    } else
      detach_solid(e);
  }
}

void PhysicsWorld::Impl::remove_body(BodyEntry& b) {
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

void PhysicsWorld::Impl::remove_collider(ColliderEntry& e) {
  end_contacts_of(e);
  if (e.object && !e.collider->is_trigger) wake_bodies();
  if (e.object) world.removeCollisionObject(e.object.get());
  e.object.reset();
  if (e.body && !e.collider->is_trigger) unlist_from_body(e);
  std::erase(triggers, &e);
  std::erase(moved_entries, &e);
  e.collider->entry_ = nullptr;
  std::erase_if(colliders, [&](auto& p) { return p.get() == &e; });
}

void PhysicsWorld::Impl::take_in_now() {
  needs_sweep = false;
  // Bodies first, so that colliders enabled with them go into them.
  for (Rigidbody* rb : std::exchange(pending_bodies, {})) add_body(*rb);
  for (Collider* c : std::exchange(pending_colliders, {})) add_collider(*c);
  for (auto& e : colliders)
    if (e->detached) attach(*e);
  for (auto& b : bodies)
    if (b->dirty) rebuild(*b);
}

// Static solids and triggers follow their objects.
void PhysicsWorld::Impl::follow_object(ColliderEntry& e) {
  if (!e.object || unchanged(e)) return;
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
    mark_moved(e);
    if (!e.collider->is_trigger) wake_bodies();
  }
}

// Bodies asleep on a static collider that moved or went away must fall or be pushed again.
void PhysicsWorld::Impl::wake_bodies() {
  for (auto& b : bodies)
    if (b->in_world && !b->kinematic && !b->body->isActive()) b->body->activate(true);
}

void PhysicsWorld::Impl::follow_objects() {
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
  // The common case, a collider that nothing touched, in a few comparisons inline: an unchanged
  // pose version means an unchanged scale too.
  for (auto& e : colliders)
    if (e->object && !unchanged(*e)) follow_object(*e);
}

void PhysicsWorld::Impl::apply_drag(float dt) {
  for (auto& b : bodies) {
    if (!b->in_world || b->kinematic) continue;
    const Rigidbody& rb = *b->rb;
    if (rb.drag > 0) b->body->setLinearVelocity(b->body->getLinearVelocity() / (1 + rb.drag * dt));
    if (rb.angular_drag > 0)
      b->body->setAngularVelocity(b->body->getAngularVelocity() / (1 + rb.angular_drag * dt));
  }
}

void PhysicsWorld::Impl::refresh_body_boxes() {
  awake.clear();
  for (auto& b : bodies)
    if (b->in_world && b->body->isActive()) awake.push_back(b->body.get());
  std::sort(awake.begin(), awake.end(), [](const btCollisionObject* a, const btCollisionObject* b) {
    return a->getWorldArrayIndex() < b->getWorldArrayIndex();
  });
  for (btCollisionObject* o : awake) world.updateSingleAabb(o);
}

void PhysicsWorld::Impl::write_back() {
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

}  // namespace dravoline

// Trigger contacts: what overlaps each trigger after a step, and the enter and exit events.

#include "platform/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/Engine.h"

namespace dravoline {

using namespace physics_detail;

namespace {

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

// Whether a trigger reports `obj` at all: never itself, its own object or its own body.
bool wanted(const ColliderEntry& trigger, const btCollisionObject* obj) {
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

}  // namespace

void PhysicsWorld::Impl::queue(bool enter, ColliderEntry& trigger, ColliderEntry& other) {
  events.push_back({enter, trigger.collider, other.collider, false});
}

// A contact that ends before its enter was delivered is dropped quietly.
void PhysicsWorld::Impl::queue_exit(ColliderEntry& trigger, ColliderEntry& other) {
  for (std::size_t i = delivering ? next_event : 0; i < events.size(); ++i) {
    Event& ev = events[i];
    if (ev.enter && !ev.cancelled && ev.trigger == trigger.collider && ev.other == other.collider) {
      ev.cancelled = true;
      return;
    }
  }
  queue(false, trigger, other);
}

void PhysicsWorld::Impl::end_contacts_of(ColliderEntry& e) {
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
void PhysicsWorld::Impl::test_triggers() {
  for (ColliderEntry* t : triggers)
    if (!unchanged(*t)) follow_object(*t);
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
  // In the order of the colliders, as a scan of them all would list them.
  std::sort(moved_entries.begin(), moved_entries.end(), by_serial);
  for (ColliderEntry* e : moved_entries)
    if (e->object) movers.push_back(e->object.get());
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
      bool changed = false;
      for (ColliderEntry* o : t->inside)
        if (!moving(*o))
          found.push_back(o);
        else
          changed = true;
      const btBroadphaseProxy* tp = t->object->getBroadphaseHandle();
      for (const btCollisionObject* obj : movers) {
        const btBroadphaseProxy* op = obj->getBroadphaseHandle();
        if (!op ||
            !TestAabbAgainstAabb2(tp->m_aabbMin, tp->m_aabbMax, op->m_aabbMin, op->m_aabbMax) ||
            !wanted(*t, obj))
          continue;
        test_pair(*t, obj);
        changed = true;
      }
      // Nothing that overlapped it moved and nothing that moved came near: the same contacts.
      if (!changed) continue;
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
  moved_entries.clear();
}

bool PhysicsWorld::Impl::moving(const ColliderEntry& e) {
  if (e.object) return e.moved;
  return e.body && e.body->moving;
}

// Adds the colliders of `obj` that overlap the trigger to `found`.
void PhysicsWorld::Impl::test_pair(const ColliderEntry& t, const btCollisionObject* obj) {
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

void PhysicsWorld::Impl::add_found(ColliderEntry* e) {
  if (e && std::find(found.begin(), found.end(), e) == found.end()) found.push_back(e);
}

bool PhysicsWorld::Impl::by_serial(const ColliderEntry* a, const ColliderEntry* b) {
  return a->serial < b->serial;
}

void PhysicsWorld::Impl::deliver(Engine& engine) {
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

}  // namespace dravoline

// Rays: the nearest solid along a ray, exact for boxes, spheres and planes.

#include "platform/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <cmath>

namespace dravoline {

using namespace physics_detail;

namespace {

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

  // Whether a ray leaving out `ignore` may hit the proxy's object at all.
  static bool wanted(const btBroadphaseProxy* proxy, const btCollisionObject* ignore) {
    auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (obj == ignore || !obj->hasContactResponse()) return false;
    return !(proxy->m_collisionFilterGroup &
             (physics_detail::kTriggerGroup | physics_detail::kShapelessGroup));
  }

  bool process(const btBroadphaseProxy* proxy) override {
    if (!wanted(proxy, ignore)) return true;
    auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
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

// The hit that a finished query found, if any.
std::optional<RaycastHit> hit_of(const RayQuery& q, const Vec3& origin, const Vec3& d,
                                 float max_distance) {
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

// The leaves of a broadphase tree whose boxes meet `box`, in the order in which Bullet's own ray
// walk reaches them (last child first), so that rays offered them in this order settle ties
// between equally near hits as rayTest does.
void leaves_in(const btDbvt& tree, const btDbvtVolume& box, std::vector<const btDbvtNode*>& stack,
               std::vector<const btDbvtNode*>& out) {
  if (!tree.m_root) return;
  // Indexed rather than pushed: the stack only grows past the deepest tree seen so far.
  if (stack.size() < 64) stack.resize(64);
  std::size_t depth = 0;
  stack[depth++] = tree.m_root;
  while (depth > 0) {
    const btDbvtNode* n = stack[--depth];
    if (!Intersect(n->volume, box)) continue;
    if (n->isinternal()) {
      if (depth + 2 > stack.size()) stack.resize(stack.size() * 2);
      stack[depth++] = n->childs[0];
      stack[depth++] = n->childs[1];
    } else {
      out.push_back(n);
    }
  }
}

}  // namespace

std::optional<RaycastHit> PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction,
                                                float max_distance, const Rigidbody* ignore) {
  Impl& m = *impl_;
  m.take_in_pending();
  const float len = glm::length(direction);
  if (!(len > 1e-6f) || !(max_distance > 0)) return std::nullopt;
  const Vec3 d = direction / len;
  const btVector3 from = bt(origin), to = bt(origin + d * max_distance);
  const btCollisionObject* ig = ignore && ignore->entry_ ? ignore->entry_->body.get() : nullptr;
  RayQuery q(from, to, ig);
  m.broadphase.rayTest(from, to, q);
  return hit_of(q, origin, d, max_distance);
}

void PhysicsWorld::raycast_each(std::span<const Ray> rays,
                                std::span<std::optional<RaycastHit>> hits,
                                const Rigidbody* ignore) {
  Impl& m = *impl_;
  m.take_in_pending();
  const btCollisionObject* ig = ignore && ignore->entry_ ? ignore->entry_->body.get() : nullptr;
  // One box round every ray, a little larger than rounding could ever need.
  btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
  bool any = false;
  for (std::size_t i = 0; i < rays.size(); ++i) {
    hits[i].reset();
    const Ray& r = rays[i];
    const float len = glm::length(r.direction);
    if (!(len > 1e-6f) || !(r.max_distance > 0)) continue;
    const btVector3 from = bt(r.origin), to = bt(r.origin + r.direction / len * r.max_distance);
    lo.setMin(from);
    lo.setMin(to);
    hi.setMax(from);
    hi.setMax(to);
    any = true;
  }
  if (!any) return;
  btVector3 extent = lo.absolute();
  extent.setMax(hi.absolute());
  const float slack = 0.05f + 1e-5f * std::max({extent.x(), extent.y(), extent.z()});
  const btVector3 pad(slack, slack, slack);
  const btDbvtVolume box = btDbvtVolume::FromMM(lo - pad, hi + pad);
  m.ray_leaves.clear();
  leaves_in(m.broadphase.m_sets[0], box, m.ray_stack, m.ray_leaves);
  leaves_in(m.broadphase.m_sets[1], box, m.ray_stack, m.ray_leaves);
  // What RayQuery::process turns away whatever the ray (the ignored body, triggers), once for all.
  std::erase_if(m.ray_leaves, [&](const btDbvtNode* leaf) {
    return !RayQuery::wanted(static_cast<const btDbvtProxy*>(leaf->data), ig);
  });

  for (std::size_t i = 0; i < rays.size(); ++i) {
    const Ray& r = rays[i];
    const float len = glm::length(r.direction);
    if (!(len > 1e-6f) || !(r.max_distance > 0)) continue;
    const Vec3 d = r.direction / len;
    const btVector3 from = bt(r.origin), to = bt(r.origin + d * r.max_distance);
    RayQuery q(from, to, ig);
    // The test Bullet's ray walk makes at each leaf; every box above a leaf holds the leaf's
    // box, so the walk reaches exactly the leaves that pass it.
    for (const btDbvtNode* leaf : m.ray_leaves) {
      const btVector3 bounds[2] = {leaf->volume.Mins(), leaf->volume.Maxs()};
      btScalar tmin = 1;
      if (btRayAabb2(from, q.m_rayDirectionInverse, q.m_signs, bounds, tmin, 0, q.m_lambda_max))
        q.process(static_cast<const btDbvtProxy*>(leaf->data));
    }
    hits[i] = hit_of(q, r.origin, d, r.max_distance);
  }
}

}  // namespace dravoline

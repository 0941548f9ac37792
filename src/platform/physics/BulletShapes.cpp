// Bullet shapes from the colliders' fields and their objects' scale.

#include "platform/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/physics/SphereCollider.h"

namespace dravoline {

using namespace physics_detail;

namespace {

// Builds the shape that a key describes, with sizes floored at kMin so that a zero size or scale
// still gives a solid; ShapeKind::none gives null, which callers test for.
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
      // A sphere cannot stretch, so the largest scale sets its radius.
      return std::make_unique<btSphereShape>(std::max(kMin, std::abs(k.radius) * max3(k.scale)));
    case ShapeKind::capsule: {
      const int axis = std::clamp(k.axis, 0, 2);
      const float along = k.scale[axis];
      // The other two axes wrap round: axis 1 reads scales 2 and 0.
      const float across = std::max(k.scale[(axis + 1) % 3], k.scale[(axis + 2) % 3]);
      const float r = std::max(kMin, std::abs(k.radius) * across);
      // Bullet's capsule height leaves out the caps: height 2 and radius 0.5 at scale 1 give 1. A
      // height below the diameter gives 0, a ball.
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

}  // namespace

// An equal key keeps the same shape object. A new key frees the old one, so the caller must then
// hand the new pointer to whatever held it, as follow_object does.
void PhysicsWorld::Impl::refresh_shape(ColliderEntry& e, const Vec3& scale) {
  ShapeKey k = shape_key(*e.collider, e.kind, scale);
  if (e.shape && k == e.key) return;
  e.key = k;
  e.shape = make_shape(k);
  // hit_of reads this pointer to get from a compound's child back to its collider.
  if (e.shape) e.shape->setUserPointer(&e);
}

namespace physics_detail {

// A subclass counts as its base shape. add_collider stores the result, and the static_casts in
// shape_key rely on it.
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
  // Mirrored objects get the same shape as unmirrored ones.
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

}  // namespace physics_detail

}  // namespace dravoline

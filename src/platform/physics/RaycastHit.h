#pragma once

#include "platform/core/Math.h"

namespace dravoline {

class Collider;
class Rigidbody;

// The nearest solid collider along a ray.
struct RaycastHit {
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 1, 0};
  float distance = 0;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the body the collider moves with, null when static
};

}  // namespace dravoline

#pragma once

#include "platform/physics/Collider.h"

namespace dravoline {

// A capsule along a local axis; `height` is its full length, caps included.
class CapsuleCollider : public Collider {
 public:
  enum class Axis { x, y, z };
  float radius = 0.5f;
  float height = 2.0f;
  Axis direction = Axis::y;
};

}  // namespace dravoline

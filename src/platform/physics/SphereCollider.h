#pragma once

#include "platform/physics/Collider.h"

namespace dravoline {

// A sphere centred on `center`; the radius scales with the largest axis of the object's scale.
class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
};

}  // namespace dravoline

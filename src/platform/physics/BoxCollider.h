#pragma once

#include "platform/physics/Collider.h"

namespace dravoline {

// A box centred on `center`, `size` long on each local axis (times the object's scale).
class BoxCollider : public Collider {
 public:
  Vec3 size{1, 1, 1};
};

}  // namespace dravoline

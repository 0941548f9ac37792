#pragma once

#include "platform/physics/Collider.h"

namespace dravoline {

// An endless ground plane through the object's origin (shifted by `center`), facing the object's
// local up. Static only: on a Rigidbody's object it is left out of the body.
class PlaneCollider : public Collider {};

}  // namespace dravoline

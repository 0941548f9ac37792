#include "platform/vehicle/LookAtFollower.h"

#include <array>

#include "platform/core/Engine.h"

namespace dravoline {

namespace {
const std::array<Operation, 1> kOperations = {op<&LookAtFollower::find_target>("find_target")};
}  // namespace

std::span<const Operation> LookAtFollower::operations() const {
  return kOperations;
}

void LookAtFollower::find_target() {
  // Looked up each time rather than kept: the target may be destroyed between frames.
  target_ = engine().find_with_tag(target_tag);
  if (!target_ || target_ == &object()) return;
  Vec3 to = target_->position() - object().position();
  if (yaw_only) to.y = 0;
  if (glm::length(to) < 1e-4f) return;
  object().set_rotation(look_rotation(to));
}

}  // namespace dravoline

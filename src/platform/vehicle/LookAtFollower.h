#pragma once
// Aims its object (the direction arrow) at the active object tagged "LookAtTarget", every frame
// in the late update. find_target() does it at once, for game code that has just moved the tag.

#include <span>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Tags.h"

namespace dravoline {

class LookAtFollower : public Component {
 public:
  std::string target_tag{kLookAtTargetTag};
  bool yaw_only = false;  // turn about the vertical only

  // The object aimed at in this frame, or null (valid during the frame only).
  GameObject* target() const { return target_; }
  void find_target();

  void late_update() override { find_target(); }
  std::span<const Operation> operations() const override;

 private:
  GameObject* target_ = nullptr;
};

}  // namespace dravoline

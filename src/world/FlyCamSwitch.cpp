#include "world/FlyCamSwitch.h"

#include <array>

#include "platform/core/Engine.h"
#include "world/FlyCam.h"

namespace dravoline {

void FlyCamSwitch::Toggle() {
  const bool to_free = !free_camera->active_self();
  if (to_free) {
    // Start the free camera where the view is now.
    free_camera->set_position(follow_camera->position());
    free_camera->set_rotation(follow_camera->rotation());
    if (auto* fly = free_camera->get_component<FlyCam>()) {
      fly->rotationX = follow_camera->euler_angles().y;
      fly->rotationY = 0;
    }
  }
  free_camera->set_active(to_free);
  free_camera->set_tag(to_free ? "MainCamera" : "Untagged");
  follow_camera->set_tag(to_free ? "Untagged" : "MainCamera");
}

void FlyCamSwitch::update() {
  if (input().key_down(key)) Toggle();
}

std::span<const Operation> FlyCamSwitch::operations() const {
  static constexpr std::array ops{op<&FlyCamSwitch::Toggle>("Toggle")};
  return ops;
}

}  // namespace dravoline

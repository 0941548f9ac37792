#include "world/FlyCamSwitch.h"

#include <array>

#include "platform/core/Engine.h"
#include "platform/vehicle/CarController.h"
#include "progress/Tags.h"
#include "world/FlyCam.h"
#include "world/PlayLink.h"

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
  if (label) label->set_active(to_free);
  free_camera->set_tag(to_free ? progress::kMainCameraTag : progress::kUntagged);
  follow_camera->set_tag(to_free ? progress::kUntagged : progress::kMainCameraTag);
  hold_car(to_free);
}

void FlyCamSwitch::hold_car(bool hold) {
  // The movement keys fly the camera, so they must not drive the car it left behind: the car
  // stands on its brakes until the view is back.
  CarController* car = play ? play->player_controller() : nullptr;
  if (!car) return;
  if (hold) {
    car->set_external_input(kHeld);
    held_ = car;
  } else if (held_ == car) {
    car->clear_external_input();
    held_ = nullptr;
  }
}

void FlyCamSwitch::update() {
  if (input().key_down(key)) Toggle();
}

std::span<const Operation> FlyCamSwitch::operations() const {
  static constexpr std::array ops{op<&FlyCamSwitch::Toggle>("Toggle")};
  return ops;
}

}  // namespace dravoline

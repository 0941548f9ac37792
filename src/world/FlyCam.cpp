#include "world/FlyCam.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace dravoline {

void FlyCam::update() {
  const Input& in = input();
  rotationX += in.axis("Mouse X") * lookSpeed;
  rotationY = std::clamp(rotationY + in.axis("Mouse Y") * lookSpeed, -90.0f, 90.0f);
  // Yaw about up, then pitch about the camera's own left axis, so moving the mouse up looks up.
  const Quat yaw = angle_axis(rotationX, {0, 1, 0});
  const Quat pitch = angle_axis(rotationY, {-1, 0, 0});
  GameObject& o = object();
  o.set_local_rotation(yaw * pitch);

  // The velocity eases towards what the keys ask for, by at most `acceleration` a second.
  const float dt = static_cast<float>(time().delta_time());
  Vec3 wanted = (o.forward() * in.axis("Vertical") + o.right() * in.axis("Horizontal")) * moveSpeed;
  if (const float len = glm::length(wanted); len > moveSpeed) wanted *= moveSpeed / len;
  const Vec3 change = wanted - velocity_;
  const float step = acceleration * dt;
  const float len = glm::length(change);
  velocity_ = len <= step ? wanted : velocity_ + change * (step / len);
  o.set_position(o.position() + velocity_ * dt);
}

}  // namespace dravoline

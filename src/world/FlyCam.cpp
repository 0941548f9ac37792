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
  o.set_position(o.position() + o.forward() * moveSpeed * in.axis("Vertical"));
  o.set_position(o.position() + o.right() * moveSpeed * in.axis("Horizontal"));
}

}  // namespace dravoline

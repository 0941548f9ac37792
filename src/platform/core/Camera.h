#pragma once

#include "platform/core/Component.h"

namespace dravoline {

enum class RenderingPath { forward, vertex_lit };

// A camera: the renderer draws the scene from the active camera tagged "MainCamera".
class Camera : public Component {
 public:
  float field_of_view = 60;  // vertical, degrees
  RenderingPath rendering_path = RenderingPath::forward;
  float near_clip = 0.3f;
  float far_clip = 1000;
};

}  // namespace dravoline

#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace dravoline {

// A glow around a light (a police car's roof lights): drawn as a bright halo of its colour,
// scaled by its brightness; 0 is dark. Disabling the component hides it.
class LensFlare : public Component {
 public:
  float brightness = 0;
  Vec4 color{1, 0, 0, 1};
  float radius = 0.35f;  // world units at brightness 1
};

}  // namespace dravoline

#pragma once

#include <algorithm>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace dravoline {

enum class ImageFill { none, horizontal, radial };

// A coloured picture: a named sprite (drawn procedurally by the front end) with an optional fill.
class Image : public Component {
 public:
  std::string sprite;  // e.g. "panel", "star", "wheel", "arrow"
  Vec4 color{1, 1, 1, 1};
  ImageFill fill = ImageFill::none;

  float fill_amount() const { return fill_amount_; }
  void set_fill_amount(float amount) { fill_amount_ = std::clamp(amount, 0.0f, 1.0f); }

  // Rotation of the picture in the screen plane, in degrees (the object's z rotation).
  float rotation() const { return object().local_euler_angles().z; }
  void set_rotation(float degrees) { object().set_local_euler_angles({0, 0, degrees}); }

 private:
  float fill_amount_ = 1;
};

}  // namespace dravoline

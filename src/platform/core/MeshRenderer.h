#pragma once
// What the renderer draws for an object: a procedural shape scaled by the object's transform,
// with a colour. Scenes build everything they show from these shapes.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace dravoline {

enum class MeshShape {
  box,       // unit cube centred on the object
  cylinder,  // unit height along y, unit diameter
  sphere,    // unit diameter
  plane,     // unit square in x–z, facing up
  wheel,     // cylinder along x (a car wheel); turns and steers with its object
  cone,      // unit height along y
};

class MeshRenderer : public Component {
 public:
  MeshShape shape = MeshShape::box;
  Vec3 size{1, 1, 1};    // multiplies the object's scale
  Vec3 offset{0, 0, 0};  // local offset of the shape's centre
  Vec4 color{0.8f, 0.8f, 0.8f, 1};
  float emission = 0;  // 0…1: glows with its own colour (lights, markers, fire)
  bool cast_shadow = true;
};

}  // namespace dravoline

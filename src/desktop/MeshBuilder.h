#pragma once
// The geometry of the renderer's procedural shapes, in the shapes' unit sizes (see
// MeshRenderer.h). Triangles wind counter-clockwise about their outward normal, i.e.
// cross(b − a, c − a) points out of the shape.

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/MeshRenderer.h"

namespace dravoline {

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
  float shade =
      1;  // multiplies the colour: the tread and hub of a wheel differ so it visibly turns
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint16_t> indices;
};

MeshData build_mesh(MeshShape shape);

}  // namespace dravoline

#pragma once
// Scene code builds what it shows from procedural shapes; these put one on an object.

#include <string>

#include "platform/core/MeshRenderer.h"

namespace dravoline {

class GameObject;

MeshRenderer& add_mesh(GameObject& object, MeshShape shape, const Vec3& size, const Vec4& color,
                       float emission = 0);

// A new child of `parent` at a local position, carrying one shape.
GameObject& mesh_part(GameObject& parent, const std::string& name, const Vec3& position,
                      MeshShape shape, const Vec3& size, const Vec4& color, float emission = 0);

}  // namespace dravoline

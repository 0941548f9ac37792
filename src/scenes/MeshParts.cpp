/*
 * Puts one procedural shape on an object, existing or newly made as a child, so that scene code
 * can build visible things in a single call.
 */
#include "scenes/MeshParts.h"

#include "platform/core/Engine.h"

namespace dravoline {

MeshRenderer& add_mesh(GameObject& object, MeshShape shape, const Vec3& size, const Vec4& color,
                       float emission) {
  auto& m = object.add_component<MeshRenderer>();
  m.shape = shape;
  m.size = size;
  m.color = color;
  m.emission = emission;
  return m;
}

GameObject& mesh_part(GameObject& parent, const std::string& name, const Vec3& position,
                      MeshShape shape, const Vec3& size, const Vec4& color, float emission) {
  // The child comes from the parent's own engine, so callers need not pass one.
  GameObject& o = parent.engine().create(name, &parent);
  o.set_local_position(position);
  add_mesh(o, shape, size, color, emission);
  return o;
}

}  // namespace dravoline

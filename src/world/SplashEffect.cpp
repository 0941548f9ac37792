/*
 * Records the starting size and alpha of the meshes found under the object, then derives both
 * afresh from the age every frame, so errors never build up.
 */
#include "world/SplashEffect.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/MeshRenderer.h"
#include "platform/core/Time.h"

namespace dravoline {

void SplashEffect::on_create() {
  std::vector<MeshRenderer*> meshes;
  object().get_components_in_children(meshes);
  for (MeshRenderer* m : meshes) parts_.push_back({m, m->color.w, m->size});
}

void SplashEffect::update() {
  age_ += time().delta_time();
  const float t = static_cast<float>(std::clamp(age_ / life, 0.0, 1.0));
  for (Part& p : parts_) {
    // With growth 2.5, halfway through its life a shape has 1.75 times its starting size and half
    // its alpha.
    p.mesh->size = p.size * (1 + (growth - 1) * t);
    p.mesh->color.w = p.alpha * (1 - t);
  }
}

}  // namespace dravoline

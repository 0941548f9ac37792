// The sun's shadow map for the forward path: the things that cast shadows (cars, buildings,
// walls; not the ground's flat layers) drawn depth-only from the sun into a square map around
// the ground ahead of the camera, which the forward shaders compare each pixel against.

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "desktop/Frustum.h"
#include "desktop/SceneRenderer.h"

namespace dravoline {

namespace {

constexpr float kSunDistance = 200;  // m from the map's middle to the sun's eye
constexpr GLint kShadowUnit = 1;     // texture unit of the map
// How far under the ground a shadow is still worth its caster (into a pit, onto the harbour's
// water).
constexpr float kShadowDepthBelow = 5;

}  // namespace

void SceneRenderer::init_shadows() {
  glGenTextures(1, &shadow_map_);
  glBindTexture(GL_TEXTURE_2D, shadow_map_);
  // 16 bits give 6 mm steps over the sun's 400 m of depth, and a software rasteriser writes and
  // compares them at about half the cost of 24.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, kShadowMapSize, kShadowMapSize, 0,
               GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
  const float far_away[4] = {1, 1, 1, 1};  // beyond the map: nothing in the way
  glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, far_away);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenFramebuffers(1, &shadow_fbo_);
  GLint previous = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_map_, 0);
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

void SceneRenderer::bind_shadows(const GlProgram& program, bool on) const {
  // Without a map this frame, every point is put off the map, on its border (always lit).
  static const glm::mat4 kNoShadow =
      glm::translate(glm::mat4(1), Vec3(-1, -1, 2)) * glm::scale(glm::mat4(1), Vec3(0));
  glUniform1i(program.uniform("u_shadow_map"), kShadowUnit);
  glUniformMatrix4fv(program.uniform("u_shadow_matrix"), 1, GL_FALSE,
                     glm::value_ptr(on ? shadow_matrix_ : kNoShadow));
  glActiveTexture(GL_TEXTURE0 + kShadowUnit);
  glBindTexture(GL_TEXTURE_2D, shadow_map_);
  glActiveTexture(GL_TEXTURE0);
}

void SceneRenderer::render_shadow_map(const View& view) {
  // The map covers the ground the camera looks at: its middle a little ahead of the eye, moved
  // in whole texels so that the shadows' edges do not crawl as the camera moves.
  Vec3 ahead = view.eye;
  const Vec3 look = glm::normalize(glm::cross(view.right, view.up));  // into the picture
  Vec3 flat{look.x, 0, look.z};
  if (glm::length(flat) > 1e-3f) ahead += glm::normalize(flat) * (kShadowSpan * 0.3f);
  ahead.y = 0;
  const Vec3 up = std::abs(light_.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  const glm::mat4 sun_view = glm::lookAtLH(Vec3(0) + light_ * kSunDistance, Vec3(0), up);
  const float texel = kShadowSpan / static_cast<float>(kShadowMapSize);
  Vec4 centre = sun_view * Vec4(ahead, 1);
  centre.x = std::floor(centre.x / texel) * texel;
  centre.y = std::floor(centre.y / texel) * texel;
  const float half = kShadowSpan * 0.5f;
  const glm::mat4 sun_proj =
      glm::orthoLH_NO(centre.x - half, centre.x + half, centre.y - half, centre.y + half,
                      centre.z - kSunDistance, centre.z + kSunDistance);
  const glm::mat4 sun_view_proj = sun_proj * sun_view;
  // Clip space to the map's 0…1 texture and depth range.
  const glm::mat4 to_texture =
      glm::translate(glm::mat4(1), Vec3(0.5f)) * glm::scale(glm::mat4(1), Vec3(0.5f));
  shadow_matrix_ = to_texture * sun_view_proj;

  // The casters inside the sun's box whose shadow may fall where the camera looks: a caster's
  // shadow lies within its sphere swept away from the sun down to below the ground. Appended to
  // each shape's instance buffer as the views are.
  const std::array<Vec4, 6> planes = frustum_planes(sun_view_proj);
  const std::array<Vec4, 6> seen = frustum_planes(view.view_proj);
  const float reach = light_.y > 0.05f ? 1 / light_.y : 0;  // along the ray a metre of height
  for (std::size_t s = 0; s < meshes_.size(); ++s) {
    shadow_ranges_[s] = {};
    scratch_.clear();
    for (const Item& it : items_[s]) {
      if (!it.casts || it.transparent || !in_frustum(planes, it.centre, it.radius)) continue;
      const Vec3 foot =
          it.centre - light_ * (reach * (std::max(it.centre.y, 0.0f) + kShadowDepthBelow));
      if (reach == 0 || swept_in_frustum(seen, it.centre, foot, it.radius))
        scratch_.push_back(it.instance);
    }
    if (scratch_.empty()) continue;
    shadow_ranges_[s].base = append_instances(meshes_[s]);
    shadow_ranges_[s].opaque = static_cast<GLsizei>(scratch_.size());
    shadow_casters_ += scratch_.size();
  }

  GLint previous = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
  glViewport(0, 0, kShadowMapSize, kShadowMapSize);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Only the faces towards the sun: the far side of a box is hidden behind its near side anyway.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  // Pushed back a little, so that lit faces do not shadow themselves.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2.0f, 4.0f);
  shadow_depth_.use();
  glUniformMatrix4fv(shadow_depth_.uniform("u_view_proj"), 1, GL_FALSE,
                     glm::value_ptr(sun_view_proj));
  for (std::size_t s = 0; s < meshes_.size(); ++s) {
    const Range& r = shadow_ranges_[s];
    if (r.opaque <= 0) continue;
    const Mesh& m = meshes_[s];
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.instances);
    point_instances(static_cast<std::size_t>(r.base));
    glDrawElementsInstanced(GL_TRIANGLES, m.index_count, GL_UNSIGNED_SHORT, nullptr, r.opaque);
  }
  glBindVertexArray(0);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  shadows_ready_ = shadow_casters_ > 0;
}

}  // namespace dravoline

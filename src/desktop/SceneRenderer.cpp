#include "desktop/SceneRenderer.h"

#include <algorithm>
#include <cstddef>
#include <functional>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "desktop/MeshBuilder.h"
#include "desktop/SceneShaders.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"

namespace dravoline {

namespace {

constexpr std::array kShapes{MeshShape::box,   MeshShape::cylinder, MeshShape::sphere,
                             MeshShape::plane, MeshShape::wheel,    MeshShape::cone};

glm::mat4 local_matrix(const GameObject& o) {
  return glm::translate(glm::mat4(1), o.local_position()) * glm::mat4_cast(o.local_rotation()) *
         glm::scale(glm::mat4(1), o.local_scale());
}

// The six planes of a view's frustum (Gribb and Hartmann), normalised, pointing inwards.
std::array<Vec4, 6> frustum_planes(const glm::mat4& m) {
  auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
  std::array<Vec4, 6> p{row(3) + row(0), row(3) - row(0), row(3) + row(1),
                        row(3) - row(1), row(3) + row(2), row(3) - row(2)};
  for (Vec4& v : p) v /= glm::length(Vec3(v));
  return p;
}

}  // namespace

SceneRenderer::SceneRenderer()
    : vertex_lit_(scene_shaders::kVertexLitVs, scene_shaders::kVertexLitFs),
      forward_(scene_shaders::kForwardVs, scene_shaders::kForwardFs),
      light_(glm::normalize(Vec3(-0.35f, 0.8f, -0.45f))) {
  for (std::size_t s = 0; s < kShapes.size(); ++s) {
    const MeshData data = build_mesh(kShapes[s]);
    Mesh& m = meshes_[s];
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, shade)));
    glGenBuffers(1, &m.indices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    m.index_count = static_cast<GLsizei>(data.indices.size());

    glGenBuffers(1, &m.instances);
    glBindBuffer(GL_ARRAY_BUFFER, m.instances);
    for (GLuint col = 0; col < 4; ++col) {
      glEnableVertexAttribArray(3 + col);
      glVertexAttribPointer(3 + col, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            reinterpret_cast<void*>(offsetof(Instance, model) + col * sizeof(Vec4)));
      glVertexAttribDivisor(3 + col, 1);
    }
    glEnableVertexAttribArray(7);
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(offsetof(Instance, color)));
    glVertexAttribDivisor(7, 1);
    glEnableVertexAttribArray(8);
    glVertexAttribPointer(8, 1, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(offsetof(Instance, emission)));
    glVertexAttribDivisor(8, 1);
  }
  glBindVertexArray(0);
}

SceneRenderer::~SceneRenderer() {
  for (Mesh& m : meshes_) {
    glDeleteBuffers(1, &m.vertices);
    glDeleteBuffers(1, &m.indices);
    glDeleteBuffers(1, &m.instances);
    glDeleteVertexArrays(1, &m.vao);
  }
}

void SceneRenderer::collect(const Engine& engine) {
  for (auto& list : items_) list.clear();
  for (const GameObject* root : engine.roots())
    if (root->active_self()) walk(*root, glm::mat4(1));
}

void SceneRenderer::walk(const GameObject& o, const glm::mat4& parent) {
  const glm::mat4 world = parent * local_matrix(o);
  for (const auto& c : o.components()) {
    const auto* mr = dynamic_cast<const MeshRenderer*>(c.get());
    if (!mr || !mr->is_active_and_enabled()) continue;
    const glm::mat4 model = glm::scale(glm::translate(world, mr->offset), mr->size);
    const float r2 = glm::dot(Vec3(model[0]), Vec3(model[0])) + glm::dot(Vec3(model[1]), Vec3(model[1])) +
                     glm::dot(Vec3(model[2]), Vec3(model[2]));
    items_[static_cast<std::size_t>(mr->shape)].push_back(
        {{model, mr->color, glm::clamp(mr->emission, 0.0f, 1.0f)}, Vec3(model[3]), 0.5f * std::sqrt(r2),
         mr->color.w < 0.999f});
  }
  for (const GameObject* ch : o.children())
    if (ch->active_self() && !ch->destroyed()) walk(*ch, world);
}

void SceneRenderer::draw(const View& view, const GlProgram& program) {
  program.use();
  glUniformMatrix4fv(program.uniform("u_view_proj"), 1, GL_FALSE, glm::value_ptr(view.view_proj));
  glUniform3fv(program.uniform("u_light_dir"), 1, glm::value_ptr(light_));
  glUniform3fv(program.uniform("u_eye"), 1, glm::value_ptr(view.eye));
  glUniform1f(program.uniform("u_fog_density"), view.fog_density);
  const auto planes = frustum_planes(view.view_proj);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Our triangles wind counter-clockwise about their outward normals in a left-handed world,
  // which puts the faces that look at the camera clockwise on screen.
  glFrontFace(GL_CW);
  for (bool transparent : {false, true}) {
    if (transparent) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
    }
    for (std::size_t s = 0; s < meshes_.size(); ++s) {
      order_.clear();
      const std::vector<Item>& items = items_[s];
      for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        if (it.transparent != transparent) continue;
        bool inside = true;
        for (const Vec4& p : planes) inside = inside && glm::dot(Vec3(p), it.centre) + p.w >= -it.radius;
        if (inside) order_.push_back({glm::dot(it.centre - view.eye, it.centre - view.eye), i});
      }
      if (order_.empty()) continue;
      // Near things first, so that the depth test spares the shading of what they hide; see-through
      // things far first, so that they blend over each other properly.
      if (transparent) std::sort(order_.begin(), order_.end(), std::greater<>());
      else std::sort(order_.begin(), order_.end());
      scratch_.clear();
      for (auto& [d, i] : order_) scratch_.push_back(items[i].instance);
      drawn_ += scratch_.size();
      const Mesh& m = meshes_[s];
      glBindVertexArray(m.vao);
      glBindBuffer(GL_ARRAY_BUFFER, m.instances);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(Instance)),
                   scratch_.data(), GL_STREAM_DRAW);
      glDrawElementsInstanced(GL_TRIANGLES, m.index_count, GL_UNSIGNED_SHORT, nullptr,
                              static_cast<GLsizei>(scratch_.size()));
    }
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);
}

bool SceneRenderer::render_main(const Engine& engine, int width, int height) {
  drawn_ = 0;
  glViewport(0, 0, width, height);
  glClearColor(scene_shaders::kSkyColor[0], scene_shaders::kSkyColor[1], scene_shaders::kSkyColor[2], 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  const Camera* camera = nullptr;
  for (GameObject* o : engine.find_all_with_tag("MainCamera"))
    if (auto* c = o->get_component<Camera>(); c && c->is_active_and_enabled()) {
      camera = c;
      break;
    }
  if (!camera) return false;

  const GameObject& co = camera->object();
  const Vec3 eye = co.position();
  const glm::mat4 view = glm::mat4_cast(glm::inverse(co.rotation())) * glm::translate(glm::mat4(1), -eye);
  const float aspect = static_cast<float>(std::max(width, 1)) / static_cast<float>(std::max(height, 1));
  const glm::mat4 proj = glm::perspectiveLH_NO(glm::radians(camera->field_of_view), aspect,
                                               camera->near_clip, camera->far_clip);
  const View v{proj * view, eye, 0.0025f};
  draw(v, camera->rendering_path == RenderingPath::vertex_lit ? vertex_lit_ : forward_);
  return true;
}

void SceneRenderer::render_minimap(const Engine& engine, const Rect& rect, int fb_height) {
  const GameObject* player = engine.find_with_tag("Player");
  const Vec3 centre = player ? player->position() : Vec3(0);
  Vec3 heading = player ? player->forward() : Vec3(0, 0, 1);
  heading.y = 0;
  if (glm::dot(heading, heading) < 1e-6f) heading = {0, 0, 1};

  const auto x = static_cast<GLint>(rect.x);
  const auto y = static_cast<GLint>(static_cast<float>(fb_height) - rect.y - rect.h);
  const auto w = static_cast<GLsizei>(rect.w), h = static_cast<GLsizei>(rect.h);
  if (w <= 0 || h <= 0) return;
  glViewport(x, y, w, h);
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, w, h);
  glClearColor(0.16f, 0.2f, 0.18f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  const float half = kMinimapSpan * 0.5f;
  const float aspect = rect.w / rect.h;
  const Vec3 eye = centre + Vec3(0, 200, 0);
  const glm::mat4 view = glm::lookAtLH(eye, centre, glm::normalize(heading));
  const glm::mat4 proj = glm::orthoLH_NO(-half * aspect, half * aspect, -half, half, 1.0f, 400.0f);
  draw(View{proj * view, eye, 0.0f}, vertex_lit_);
  glDisable(GL_SCISSOR_TEST);
}

}  // namespace dravoline

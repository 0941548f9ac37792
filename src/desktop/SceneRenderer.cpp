/*
 * Turns the engine's object tree into instanced OpenGL draws for the main view and the minimap.
 * collect() flattens the active objects into item lists by shape and a list of flares, which both
 * views then read; it comes before them in a frame, as it also rewinds the instance buffers. For
 * each view upload() culls and sorts the items, packs the survivors through scratch_ into the
 * shape's instance buffer and leaves their places in ranges_ and ground_, from which draw() issues
 * its passes. The main view runs shadow map, meshes, effects, then flares. Everything but
 * collect() needs the GL context current.
 */
#include "desktop/SceneRenderer.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "desktop/Frustum.h"
#include "desktop/MeshBuilder.h"
#include "desktop/SceneShaders.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/LensFlare.h"
#include "platform/core/Tags.h"
#include "platform/physics/Rigidbody.h"

namespace dravoline {

namespace {

// The order must match the numeric values of MeshShape: walk() files an item under its shape's
// value, while meshes_ and the faceted test in draw() go by the position here. A new shape also
// needs the six-element arrays in the header to grow.
constexpr std::array kShapes{MeshShape::box,   MeshShape::cylinder, MeshShape::sphere,
                             MeshShape::plane, MeshShape::wheel,    MeshShape::cone};

// Scale applies first, then rotation, then translation. With scale 2, no rotation and position (5,
// 0, 0), the point (1, 0, 0) lands at 7; translating first would give 12.
glm::mat4 local_matrix(const GameObject& o) {
  return glm::translate(glm::mat4(1), o.local_position()) * glm::mat4_cast(o.local_rotation()) *
         glm::scale(glm::mat4(1), o.local_scale());
}

}  // namespace

// Each forward variant is one source with a different head. The head carries the #version line
// because GLSL wants that before anything else, and the #define after it picks the variant.
SceneRenderer::SceneRenderer()
    : vertex_lit_(scene_shaders::kVertexLitVs, scene_shaders::kVertexLitFs),
      forward_((std::string(scene_shaders::kSmooth) + scene_shaders::kForwardVs).c_str(),
               (std::string(scene_shaders::kSmooth) + scene_shaders::kForwardFs).c_str()),
      forward_faceted_((std::string(scene_shaders::kFaceted) + scene_shaders::kForwardVs).c_str(),
                       (std::string(scene_shaders::kFaceted) + scene_shaders::kForwardFs).c_str()),
      forward_ground_((std::string(scene_shaders::kGround) + scene_shaders::kForwardVs).c_str(),
                      (std::string(scene_shaders::kGround) + scene_shaders::kForwardFs).c_str()),
      flare_(scene_shaders::kFlareVs, scene_shaders::kFlareFs),
      light_(glm::normalize(Vec3(-0.35f, 0.8f, -0.45f))),
      effects_(std::make_unique<EffectsRenderer>()),
      shadow_depth_(scene_shaders::kShadowDepthVs, scene_shaders::kShadowDepthFs) {
  for (std::size_t s = 0; s < kShapes.size(); ++s) {
    // The CPU copy lives only for this pass of the loop; glBufferData has copied it by the time it
    // goes.
    const MeshData data = build_mesh(kShapes[s]);
    Mesh& m = meshes_[s];
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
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
    // The vertex array remembers this element buffer binding, so draw_range() gets the indices
    // just by binding the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
    // The indices are 16 bits wide, which has to agree with GL_UNSIGNED_SHORT in draw_range().
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    m.index_count = static_cast<GLsizei>(data.indices.size());

    glGenBuffers(1, &m.instances);
    glBindBuffer(GL_ARRAY_BUFFER, m.instances);
    // Attributes 3 to 6 are the model matrix's columns, 7 the colour and 8 the emission. A divisor
    // of 1 moves them on once per instance instead of once per vertex.
    for (GLuint a = 3; a <= 8; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
    }
    point_instances(0);
  }

  // The flares' quad: a triangle strip over the corners (−1…1 each way).
  glGenVertexArrays(1, &flare_vao_);
  glBindVertexArray(flare_vao_);
  // The corners serve twice: the vertex shader spreads them along the camera's axes, and the
  // fragment shader takes them as distance from the centre, discarding all from 1 outwards, so the
  // square shows as a disc.
  const float corners[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
  glGenBuffers(1, &flare_quad_);
  glBindBuffer(GL_ARRAY_BUFFER, flare_quad_);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  glGenBuffers(1, &flare_instances_);
  glBindBuffer(GL_ARRAY_BUFFER, flare_instances_);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Flare),
                        reinterpret_cast<void*>(offsetof(Flare, centre_size)));
  glVertexAttribDivisor(1, 1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Flare),
                        reinterpret_cast<void*>(offsetof(Flare, color)));
  glVertexAttribDivisor(2, 1);
  // Unbound so that later buffer and attribute calls do not change the flares' vertex array.
  glBindVertexArray(0);
  init_shadows();
}

// Needs the GL context still current. GL ignores the name 0 in these calls, so objects that were
// not created do no harm.
SceneRenderer::~SceneRenderer() {
  for (Mesh& m : meshes_) {
    glDeleteBuffers(1, &m.vertices);
    glDeleteBuffers(1, &m.indices);
    glDeleteBuffers(1, &m.instances);
    glDeleteVertexArrays(1, &m.vao);
  }
  glDeleteBuffers(1, &flare_quad_);
  glDeleteBuffers(1, &flare_instances_);
  glDeleteVertexArrays(1, &flare_vao_);
  glDeleteFramebuffers(1, &shadow_fbo_);
  glDeleteTextures(1, &shadow_map_);
}

// Points the bound vertex array's instance attributes (3…8) at the instance buffer bound to
// GL_ARRAY_BUFFER, from instance `first` on, so one upload serves every range drawn from it.
void SceneRenderer::point_instances(std::size_t first) {
  const std::size_t base = first * sizeof(Instance);
  // A mat4 attribute takes four consecutive locations, one per column: column 2 goes to location 5
  // and starts two Vec4s into the model.
  for (GLuint col = 0; col < 4; ++col)
    glVertexAttribPointer(
        3 + col, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
        reinterpret_cast<void*>(base + offsetof(Instance, model) + col * sizeof(Vec4)));
  glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                        reinterpret_cast<void*>(base + offsetof(Instance, color)));
  glVertexAttribPointer(8, 1, GL_FLOAT, GL_FALSE, sizeof(Instance),
                        reinterpret_cast<void*>(base + offsetof(Instance, emission)));
}

void SceneRenderer::collect(const Engine& engine) {
  for (auto& list : items_) list.clear();
  // Only the fill mark goes back to zero; the storage and its capacity stay for the next frame.
  for (Mesh& m : meshes_) m.used = 0;
  flares_.clear();
  for (const GameObject* root : engine.roots())
    if (root->active_self()) walk(*root, glm::mat4(1), false);
}

// Recurses depth first with the parent's world matrix. `body` is passed by value, so a Rigidbody
// marks its own object and everything below it but not its siblings.
void SceneRenderer::walk(const GameObject& o, const glm::mat4& parent, bool body) {
  const glm::mat4 world = parent * local_matrix(o);
  // A lit flare also lights the lamp it sits on.
  float glow = 0;
  // Runs as a separate pass before the meshes are read, so that glow and body are complete
  // whatever order the components come in.
  for (const auto& c : o.components()) {
    if (const auto* f = dynamic_cast<const LensFlare*>(c.get());
        f && f->is_active_and_enabled() && f->brightness > 0) {
      glow = std::max(glow, f->brightness);
      // Brightness scales the halo's radius: radius 2 at brightness 0.5 gives a halo of 1. The
      // fourth column of the world matrix is the object's position.
      flares_.push_back({Vec4(Vec3(world[3]), f->radius * f->brightness), f->color});
    }
    body = body || dynamic_cast<const Rigidbody*>(c.get()) != nullptr;
  }
  for (const auto& c : o.components()) {
    const auto* mr = dynamic_cast<const MeshRenderer*>(c.get());
    if (!mr || !mr->is_active_and_enabled()) continue;
    // The renderer's own offset and size go into the model matrix only; the children inherit
    // `world` without them.
    const glm::mat4 model = glm::scale(glm::translate(world, mr->offset), mr->size);
    // The matrix columns are the shape's scaled axes, so half the root of their summed squares is
    // half the box's diagonal. Sides of 3, 4 and 12 give sqrt(169) / 2 = 6.5.
    const float r2 = glm::dot(Vec3(model[0]), Vec3(model[0])) +
                     glm::dot(Vec3(model[1]), Vec3(model[1])) +
                     glm::dot(Vec3(model[2]), Vec3(model[2]));
    // The shapes span −0.5…0.5 on each axis, except the plane, which is flat.
    const float half_y = 0.5f * (std::abs(model[0].y) + std::abs(model[2].y) +
                                 (mr->shape == MeshShape::plane ? 0.0f : std::abs(model[1].y)));
    // half_y is how far the turned box reaches up from its centre. A slab 0.2 high centred at
    // height 0.1 has half_y 0.1 and top 0.2, so it passes both limits for ground; one 0.3 high is
    // over kFlatHeight and counts as ground only if its radius exceeds kGroundRadius.
    const float radius = 0.5f * std::sqrt(r2), top = model[3].y + half_y;
    const bool transparent = mr->color.w < 0.999f;
    // The world's floor only: a flat low part of a car (a bumper, say) is no ground.
    const bool ground = !transparent && !body &&
                        (radius > kGroundRadius || (2 * half_y <= kFlatHeight && top <= kLowTop));
    // Glow adds to the material's emission and is capped, as the shader uses emission as a mixing
    // weight: 0.3 with a glow of 0.9 becomes 1, not 1.2.
    items_[static_cast<std::size_t>(mr->shape)].push_back(
        {{model, mr->color, glm::clamp(mr->emission + glow, 0.0f, 1.0f)},
         Vec3(model[3]),
         radius,
         top,
         transparent,
         ground,
         // Flat things lie on what they would shade.
         mr->cast_shadow && !ground && mr->shape != MeshShape::plane});
  }
  // An inactive child is skipped with its whole subtree.
  for (const GameObject* ch : o.children())
    if (ch->active_self() && !ch->destroyed()) walk(*ch, world, body);
}

// Each shape's survivors are laid out as opaque, ground, see-through, so three counts and one base
// describe them all. draw() relies on that order for its offsets.
void SceneRenderer::upload(const View& view) {
  const auto planes = frustum_planes(view.view_proj);
  ground_.clear();
  enum Kind { opaque, ground, transparent };
  for (std::size_t s = 0; s < meshes_.size(); ++s) {
    const std::vector<Item>& items = items_[s];
    Range& range = ranges_[s];
    scratch_.clear();
    for (Kind kind : {opaque, ground, transparent}) {
      order_.clear();
      for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        const Kind k = it.transparent ? transparent : it.ground ? ground : opaque;
        // The squared distance sorts the same as the distance and spares a root. The item's index
        // travels with it, so the sort moves small pairs instead of whole instances.
        if (k == kind && it.radius >= view.least_radius && in_frustum(planes, it.centre, it.radius))
          order_.push_back({glm::dot(it.centre - view.eye, it.centre - view.eye), i});
      }
      // Near opaque things first; see-through things far first, so that they blend over each
      // other properly. The ground is ordered across shapes below.
      if (kind == transparent)
        std::sort(order_.begin(), order_.end(), std::greater<>());
      else if (kind == opaque)
        std::sort(order_.begin(), order_.end());
      for (auto& [d, i] : order_) {
        if (kind == ground)
          ground_.push_back({items[i].top, s, static_cast<GLsizei>(scratch_.size())});
        // The ground entry above notes the position before this push, counted from the start of
        // the view's instances, since the base is known only after the append below.
        scratch_.push_back(items[i].instance);
      }
      const auto n = static_cast<GLsizei>(order_.size());
      (kind == opaque ? range.opaque : kind == ground ? range.ground : range.transparent) = n;
    }
    drawn_ += scratch_.size();
    // The base then keeps an old value, which does no harm: all three counts are zero and
    // draw_range() returns before reading it.
    if (scratch_.empty()) continue;
    range.base = append_instances(meshes_[s]);
  }
  // Highest top first. Being stable, the sort keeps equal tops in shape and index order, so
  // neighbours stay together and draw() can join them into one call.
  std::stable_sort(ground_.begin(), ground_.end(),
                   [](const GroundDraw& a, const GroundDraw& b) { return a.top > b.top; });
}

GLsizei SceneRenderer::append_instances(Mesh& m) {
  // The frame's views (and the sun's) follow each other in a buffer that keeps its storage
  // (fresh storage for every upload costs page faults).
  glBindBuffer(GL_ARRAY_BUFFER, m.instances);
  if (m.used + scratch_.size() > m.capacity) {
    // At least doubles, so growth becomes rare. With 50 of 64 used and 30 to add, 80 does not fit:
    // the capacity becomes 128 and the new instances start at 0. The first upload gets room for 64
    // or more.
    m.capacity = std::max<std::size_t>({2 * m.capacity, m.used + scratch_.size(), 64});
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.capacity * sizeof(Instance)), nullptr,
                 GL_STREAM_DRAW);
    // The new storage holds nothing of the earlier views. Their draws are already issued and GL
    // completes them from the old storage, but bases handed out before this point no longer hold,
    // so a view has to draw before the next one uploads.
    m.used = 0;
  }
  glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(m.used * sizeof(Instance)),
                  static_cast<GLsizeiptr>(scratch_.size() * sizeof(Instance)), scratch_.data());
  const auto base = static_cast<GLsizei>(m.used);
  m.used += scratch_.size();
  return base;
}

void SceneRenderer::draw_range(std::size_t shape, GLsizei first, GLsizei count) {
  if (count <= 0) return;
  const Mesh& m = meshes_[shape];
  glBindVertexArray(m.vao);
  // The vertex array does not keep the GL_ARRAY_BUFFER binding itself, and glVertexAttribPointer
  // reads whichever buffer is bound, so it is bound again here.
  glBindBuffer(GL_ARRAY_BUFFER, m.instances);
  // Moving the attribute pointers stands in for a base instance, which core OpenGL has only from
  // 4.2 on. With base 100, 40 opaque and 10 ground instances, the see-through ones start at 150.
  point_instances(static_cast<std::size_t>(ranges_[shape].base + first));
  glDrawElementsInstanced(GL_TRIANGLES, m.index_count, GL_UNSIGNED_SHORT, nullptr, count);
}

void SceneRenderer::draw(const View& view, bool per_pixel) {
  upload(view);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Our triangles wind counter-clockwise about their outward normals in a left-handed world,
  // which puts the faces that look at the camera clockwise on screen.
  glFrontFace(GL_CW);

  // Uniforms belong to a program, so every program this path may switch to gets them up front: the
  // vertex-lit one alone, or the three forward ones.
  for (const GlProgram* p : {&vertex_lit_, &forward_, &forward_faceted_, &forward_ground_}) {
    if ((p == &vertex_lit_) == per_pixel) continue;
    p->use();
    glUniformMatrix4fv(p->uniform("u_view_proj"), 1, GL_FALSE, glm::value_ptr(view.view_proj));
    glUniform3fv(p->uniform("u_light_dir"), 1, glm::value_ptr(light_));
    glUniform3fv(p->uniform("u_eye"), 1, glm::value_ptr(view.eye));
    glUniform1f(p->uniform("u_fog_density"), view.fog_density);
    if (p != &vertex_lit_) bind_shadows(*p, shadows_ready_);
  }
  // Starts as null because the loop above leaves its last program bound, which need not be the one
  // the first draw wants.
  const GlProgram* in_use = nullptr;
  const auto draw_with = [&](std::size_t s, GLsizei first, GLsizei count, bool ground = false) {
    if (count <= 0) return;
    // Boxes and planes have a single normal per face, which the flat-interpolating variant needs;
    // on the rounded shapes it would show the facets.
    const bool faceted = kShapes[s] == MeshShape::box || kShapes[s] == MeshShape::plane;
    const GlProgram* p = !per_pixel ? &vertex_lit_
                         : ground   ? &forward_ground_
                         : faceted  ? &forward_faceted_
                                    : &forward_;
    if (p != in_use) p->use();
    in_use = p;
    draw_range(s, first, count);
  };
  for (std::size_t s = 0; s < meshes_.size(); ++s) draw_with(s, 0, ranges_[s].opaque);
  // The ground from the top layer down: paint on a street hides the street, the street the slab.
  for (std::size_t i = 0; i < ground_.size();) {
    // Joins a run of the same shape with consecutive indices into one instanced draw: box entries
    // 5, 6, 7 become one call of three. Instances are drawn in index order, so the layer order
    // holds.
    std::size_t j = i + 1;
    while (j < ground_.size() && ground_[j].shape == ground_[i].shape &&
           ground_[j].index == ground_[j - 1].index + 1)
      ++j;
    draw_with(ground_[i].shape, ground_[i].index, static_cast<GLsizei>(j - i), true);
    i = j;
  }

  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // See-through things are still hidden by what stands before them, but write no depth, so one
  // does not cut out another behind it.
  glDepthMask(GL_FALSE);
  for (std::size_t s = 0; s < meshes_.size(); ++s)
    draw_with(s, ranges_[s].opaque + ranges_[s].ground, ranges_[s].transparent);

  // glClear obeys the depth mask too: left off, the next view's depth clear would do nothing.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);
}

// Runs after the meshes, whose depth hides flares behind them. Adding gives the same sum in any
// order, so the flares need no sorting, and they write no depth so that overlapping halos all
// show.
void SceneRenderer::draw_flares(const View& view) {
  const auto planes = frustum_planes(view.view_proj);
  scratch_flares_.clear();
  for (const Flare& f : flares_)
    if (in_frustum(planes, Vec3(f.centre_size), f.centre_size.w)) scratch_flares_.push_back(f);
  flares_drawn_ = scratch_flares_.size();
  if (scratch_flares_.empty()) return;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE);
  flare_.use();
  glUniformMatrix4fv(flare_.uniform("u_view_proj"), 1, GL_FALSE, glm::value_ptr(view.view_proj));
  glUniform3fv(flare_.uniform("u_right"), 1, glm::value_ptr(view.right));
  glUniform3fv(flare_.uniform("u_up"), 1, glm::value_ptr(view.up));
  glUniform3fv(flare_.uniform("u_eye"), 1, glm::value_ptr(view.eye));
  glUniform1f(flare_.uniform("u_fog_density"), view.fog_density);
  glBindVertexArray(flare_vao_);
  glBindBuffer(GL_ARRAY_BUFFER, flare_instances_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_flares_.size() * sizeof(Flare)),
               scratch_flares_.data(), GL_STREAM_DRAW);
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(scratch_flares_.size()));
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
}

bool SceneRenderer::render_main(const Engine& engine, int width, int height) {
  drawn_ = 0;
  flares_drawn_ = 0;
  glViewport(0, 0, width, height);
  glClearColor(scene_shaders::kSkyColor[0], scene_shaders::kSkyColor[1],
               scene_shaders::kSkyColor[2], 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  const Camera* camera = nullptr;
  // The first tagged object with an enabled camera wins; later ones are ignored.
  for (GameObject* o : engine.find_all_with_tag(kMainCameraTag))
    if (auto* c = o->get_component<Camera>(); c && c->is_active_and_enabled()) {
      camera = c;
      break;
    }
  if (!camera) return false;

  const GameObject& co = camera->object();
  const Vec3 eye = co.position();
  const Quat rotation = co.rotation();
  // The inverse of the camera's placement, from position and rotation alone: move the eye to the
  // origin, then undo the turn.
  const glm::mat4 view =
      glm::mat4_cast(glm::inverse(rotation)) * glm::translate(glm::mat4(1), -eye);
  // The lower bound of 1 keeps a zero height from dividing by zero.
  const float aspect =
      static_cast<float>(std::max(width, 1)) / static_cast<float>(std::max(height, 1));
  const glm::mat4 proj = glm::perspectiveLH_NO(glm::radians(camera->field_of_view), aspect,
                                               camera->near_clip, camera->far_clip);
  // With this fog density a point 400 m away is 1 - exp(-1), about 63 %, fog. The fog has the
  // sky's colour, so distant things fade into the background.
  const View v{proj * view, eye, 0.0025f, rotation * Vec3(1, 0, 0), rotation * Vec3(0, 1, 0)};
  const bool per_pixel = camera->rendering_path != RenderingPath::vertex_lit;
  shadows_ready_ = false;
  shadow_casters_ = 0;
  if (per_pixel) {
    render_shadow_map(v);
    // Sets the picture's viewport again after the shadow pass, which has a target of its own size.
    glViewport(0, 0, width, height);
  }
  draw(v, per_pixel);
  effects_->draw(engine, {v.view_proj, v.eye, v.right, v.up, v.fog_density}, !per_pixel);
  draw_flares(v);
  shadows_ready_ = false;  // the minimap has none
  return true;
}

void SceneRenderer::render_minimap(const Engine& engine, const Rect& rect, int fb_height) {
  const GameObject* player = engine.find_with_tag(kPlayerTag);
  const Vec3 centre = player ? player->position() : Vec3(0);
  Vec3 heading = player ? player->forward() : Vec3(0, 0, 1);
  heading.y = 0;
  // A player facing straight up or down has no horizontal heading, and normalising a zero vector
  // would give NaNs, so +z takes its place.
  if (glm::dot(heading, heading) < 1e-6f) heading = {0, 0, 1};

  const auto x = static_cast<GLint>(rect.x);
  // Flips from y down to GL's y up: in a framebuffer 1080 high, a rect at y 20 with height 200
  // starts 860 from the bottom.
  const auto y = static_cast<GLint>(static_cast<float>(fb_height) - rect.y - rect.h);
  const auto w = static_cast<GLsizei>(rect.w), h = static_cast<GLsizei>(rect.h);
  if (w <= 0 || h <= 0) return;
  glViewport(x, y, w, h);
  // glClear ignores the viewport; without the scissor it would wipe the whole framebuffer, not
  // just the minimap's rect.
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, w, h);
  glClearColor(0.16f, 0.2f, 0.18f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  const float half = kMinimapSpan * 0.5f;
  const float aspect = rect.w / rect.h;
  const Vec3 eye = centre + Vec3(0, 200, 0);
  // The view looks straight down, so the heading can serve as the up vector and points to the top
  // of the map. It has to be horizontal, or it could line up with the view direction.
  const glm::mat4 view = glm::lookAtLH(eye, centre, glm::normalize(heading));
  // Shows kMinimapSpan metres from bottom to top, and that times the aspect across. From 200 m up,
  // the depth range reaches from 199 m above the player to 200 m below.
  const glm::mat4 proj = glm::orthoLH_NO(-half * aspect, half * aspect, -half, half, 1.0f, 400.0f);
  // Zero density turns the fog off, which would otherwise tint the map because the eye is 200 m
  // away.
  draw(View{proj * view, eye, 0.0f, {1, 0, 0}, {0, 1, 0}, kMinimapLeastRadius}, false);
  glDisable(GL_SCISSOR_TEST);
}

}  // namespace dravoline

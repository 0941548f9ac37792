/*
 * Gathers car blob shadows, tyre marks and smoke puffs into one list of coloured triangles each
 * frame and draws them with a single blended call. The list is filled in that order, which is also
 * the blending order, so smoke lies over marks and shadows. Each kind goes through the same quad
 * builder, whose uv choice makes the fragment shader fade it as a strip or as a round spot. The
 * CPU list and the GPU buffer share one fixed capacity, set at construction. Drawing tests against
 * the depth already in the framebuffer, so solid things must be drawn first.
 */
#include "desktop/EffectsRenderer.h"

#include <algorithm>
#include <cstddef>

#include <glm/gtc/type_ptr.hpp>

#include "platform/core/Engine.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/CarRegistry.h"
#include "platform/vehicle/SkidMarks.h"

namespace dravoline {

namespace {

constexpr std::size_t kMaxBlobs = 32;
constexpr float kMarkRange = 160;    // m: marks farther off are lost in the fog anyway
constexpr float kSmokeNearFade = 3;  // m from the eye to a puff's edge over which it fades in

const char* const kVs =
    "#version 330 core\n"
    "layout(location = 0) in vec3 a_position;\n"
    "layout(location = 1) in vec2 a_uv;\n"
    "layout(location = 2) in vec4 a_color;\n"
    "uniform mat4 u_view_proj;\n"
    "uniform vec3 u_eye;\n"
    "uniform float u_fog_density;\n"
    "out vec2 v_uv;\n"
    "out vec4 v_color;\n"
    "void main() {\n"
    "  v_uv = a_uv;\n"
    "  float fog = 1.0 - exp(-distance(a_position, u_eye) * u_fog_density);\n"
    "  v_color = vec4(a_color.rgb, a_color.a * (1.0 - fog));\n"
    "  gl_Position = u_view_proj * vec4(a_position, 1.0);\n"
    "}\n";

// A strip has uv.y = 0, so it fades across its width only; a blob or a puff fades all round.
// Nothing is discarded (outside the round it is see-through): a shader that may discard is
// shaded before the depth test, behind walls too, which a software rasteriser pays for.
const char* const kFs =
    "#version 330 core\n"
    "in vec2 v_uv;\n"
    "in vec4 v_color;\n"
    "out vec4 frag;\n"
    "void main() {\n"
    "  float soft = max(1.0 - dot(v_uv, v_uv), 0.0);\n"
    "  frag = vec4(v_color.rgb, v_color.a * soft * soft);\n"
    "}\n";

}  // namespace

EffectsRenderer::EffectsRenderer() : program_(kVs, kFs) {
  // Six vertices a quad, with room for every mark, puff and blob at once. The GPU buffer below
  // gets the same size, so an upload of the list cannot run past its end.
  capacity_ = (SkidMarks::kMarkCapacity + SkidMarks::kPuffCapacity + kMaxBlobs) * 6;
  vertices_.reserve(capacity_);
  puffs_seen_.reserve(SkidMarks::kPuffCapacity);
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &buffer_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(Vertex)), nullptr,
               GL_STREAM_DRAW);
  // Locations 0, 1 and 2 must match the layout qualifiers in the vertex shader.
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, color)));
  glBindVertexArray(0);
}

// The OpenGL context must still be current here.
EffectsRenderer::~EffectsRenderer() {
  glDeleteBuffers(1, &buffer_);
  glDeleteVertexArrays(1, &vao_);
}

void EffectsRenderer::quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d,
                           const Vec4& color, bool round) {
  // A quad that does not fit is dropped whole, which keeps the list within the GPU buffer.
  if (vertices_.size() + 6 > capacity_) return;
  // a b c d go round the quad; a-b is its first edge.
  const float v = round ? 1.0f : 0.0f;
  // For a round quad the centre has uv (0, 0) and full strength, while an edge's middle has length
  // 1 and is already clear. For a strip v stays 0, so only u, running from a to b, fades it.
  const Vertex va{a, {-1, -v}, color}, vb{b, {1, -v}, color}, vc{c, {1, v}, color},
      vd{d, {-1, v}, color};
  vertices_.insert(vertices_.end(), {va, vb, vc, va, vc, vd});
}

void EffectsRenderer::draw(const Engine& engine, const View& view, bool blob_shadows) {
  vertices_.clear();
  // Reset before the early return below, so the counts describe this call even when nothing is
  // drawn.
  marks_ = puffs_ = blobs_ = 0;
  const double now = engine.time().time();

  const CarRegistry* registry = engine.system<CarRegistry>();
  if (blob_shadows && registry) {
    for (const CarController* car : registry->cars()) {
      if (blobs_ >= kMaxBlobs) break;
      const GameObject& o = car->object();
      if (!o.active_in_hierarchy() || o.destroyed()) continue;
      // On the ground under the wheels that touch it; a car in the air casts no blob.
      Vec3 ground{0}, normal{0};
      int n = 0;
      for (int i = 0; i < 4; ++i) {
        const WheelContact& c = car->wheel(static_cast<WheelPosition>(i));
        if (!c.grounded) continue;
        ground += c.point;
        normal += c.normal;
        ++n;
      }
      if (n == 0) continue;
      // The mean contact point: wheels touching at heights 0 and 0.2 put the blob at 0.1.
      ground /= static_cast<float>(n);
      normal = glm::normalize(normal);
      float half_x = 0, half_z = 0;
      for (const Vec3& w : car->wheel_positions) {
        half_x = std::max(half_x, std::abs(w.x));
        half_z = std::max(half_z, std::abs(w.z));
      }
      // The car's heading laid flat on the ground plane. With the nose along the normal almost
      // nothing is left, and normalising that would give no usable direction.
      Vec3 fwd = o.forward() - normal * glm::dot(o.forward(), normal);
      if (glm::length(fwd) < 1e-3f) continue;
      fwd = glm::normalize(fwd);
      // Both vectors are unit length and at right angles, so the cross product needs no
      // normalising. The added margins carry the blob past the wheels to the bodywork.
      const Vec3 side = glm::cross(normal, fwd) * (half_x + 0.45f);
      const Vec3 along = fwd * (half_z + 0.9f);
      // Lifted 3 cm off the ground, or the two surfaces would flicker through each other.
      const Vec3 mid = ground + normal * 0.03f;
      quad(mid - side - along, mid + side - along, mid + side + along, mid - side + along,
           {0, 0, 0, 0.5f}, true);
      ++blobs_;
    }
  }

  if (const SkidMarks* sm = engine.find_object_of_type<SkidMarks>()) {
    for (std::size_t i = 0; i < sm->mark_count(); ++i) {
      const SkidMarks::Mark& m = sm->mark(i);
      const float a = sm->mark_alpha(m, now);
      if (a < 0.01f || glm::length(m.from - view.eye) > kMarkRange) continue;
      // The half width is a vector across the mark, so a-b spans its width and the fade runs
      // across, not along.
      quad(m.from - m.half_width, m.from + m.half_width, m.to + m.half_width, m.to - m.half_width,
           {0.04f, 0.04f, 0.045f, 0.75f * a}, false);
      ++marks_;
    }
    puffs_seen_.clear();
    for (std::size_t i = 0; i < sm->puff_count(); ++i) {
      const SkidMarks::PuffState p = sm->puff_at(sm->puff(i), now);
      // Smoke thins out as it reaches the camera, rather than filling the picture there.
      const float near = std::clamp(
          (glm::length(p.centre - view.eye) - p.size * 0.5f) / kSmokeNearFade, 0.0f, 1.0f);
      const float alpha = p.alpha * near;
      if (alpha < 0.01f) continue;
      const Vec4 c = view.view_proj * Vec4(p.centre, 1);
      if (c.w <= 0) continue;  // behind the eye
      // Half the quad's width and height on the screen, where the screen spans 2 each way.
      const Vec4 x = view.view_proj * Vec4(p.centre + view.right * (p.size * 0.5f), 1);
      const Vec4 y = view.view_proj * Vec4(p.centre + view.up * (p.size * 0.5f), 1);
      const float half_w = std::abs(x.x / x.w - c.x / c.w),
                  half_h = std::abs(y.y / y.w - c.y / c.w);
      // The last value is the share of the screen covered: halves of 0.5 and 0.5 give a quarter.
      // Each half is capped at 1, so one puff counts as one full screen at most.
      puffs_seen_.push_back(
          {p.centre, p.size, alpha, std::min(half_w, 1.0f) * std::min(half_h, 1.0f)});
    }
    // Densest first, so the fill budget goes to the smoke that shows most. Depth order is not
    // needed among puffs, since they share one colour and blend to the same result in any order.
    std::sort(puffs_seen_.begin(), puffs_seen_.end(),
              [](const Puff& a, const Puff& b) { return a.alpha > b.alpha; });
    float covered = 0;
    for (const Puff& p : puffs_seen_) {
      // Skips rather than stops: a smaller puff further down may still fit the budget.
      if (covered + p.screen > kSmokeScreens) continue;
      covered += p.screen;
      const Vec3 r = view.right * (p.size * 0.5f), u = view.up * (p.size * 0.5f);
      quad(p.centre - r - u, p.centre + r - u, p.centre + r + u, p.centre - r + u,
           {0.86f, 0.86f, 0.88f, 0.45f * p.alpha}, true);
      ++puffs_;
    }
  }
  if (vertices_.empty()) return;

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Depth is tested but not written, so walls hide the effects while overlapping quads do not cut
  // each other out.
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  program_.use();
  glUniformMatrix4fv(program_.uniform("u_view_proj"), 1, GL_FALSE, glm::value_ptr(view.view_proj));
  glUniform3fv(program_.uniform("u_eye"), 1, glm::value_ptr(view.eye));
  glUniform1f(program_.uniform("u_fog_density"), view.fog_density);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                  vertices_.data());
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  glBindVertexArray(0);
  // Depth writes must come back on, because clearing the depth buffer obeys this mask too.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
}

}  // namespace dravoline

#pragma once
// The soft things on and over the road, drawn after the scene's meshes, blended and without
// writing depth: the skid marks (dark strips), the tyre smoke (camera-facing puffs) and, where
// the sun casts no shadow map (the vertex-lit path), a blob of shade under each car. All are
// quads built on the CPU into one buffer made once at its largest size, so a frame allocates
// nothing. Smoke is blended over every pixel it covers, which a software rasteriser pays for by
// the pixel: a frame draws puffs, the densest first, until they would cover the picture
// `kSmokeScreens` times over, and the thin rest of a thick cloud is left out.

#include <epoxy/gl.h>

#include <vector>

#include <glm/mat4x4.hpp>

#include "desktop/GlProgram.h"
#include "platform/core/Math.h"

namespace dravoline {

class Engine;

class EffectsRenderer {
 public:
  static constexpr float kSmokeScreens = 0.6f;

  struct View {
    glm::mat4 view_proj;
    Vec3 eye, right, up;
    float fog_density;
  };

  EffectsRenderer();
  ~EffectsRenderer();
  EffectsRenderer(const EffectsRenderer&) = delete;
  EffectsRenderer& operator=(const EffectsRenderer&) = delete;

  // `blob_shadows`: shade under the cars (for the path without a shadow map).
  void draw(const Engine& engine, const View& view, bool blob_shadows);
  // Quads drawn by the last draw: marks, puffs, blobs.
  std::size_t last_marks() const { return marks_; }
  std::size_t last_puffs() const { return puffs_; }
  std::size_t last_blobs() const { return blobs_; }

 private:
  struct Vertex {
    Vec3 position;
    Vec2 uv;  // −1 … 1 from the quad's middle; the shader fades by its length
    Vec4 color;
  };
  void quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec4& color,
            bool round);
  struct Puff {
    Vec3 centre;
    float size, alpha, screen;  // screen: the share of the picture its quad covers
  };

  std::vector<Vertex> vertices_;
  std::vector<Puff> puffs_seen_;  // this frame's visible puffs, the densest first
  std::size_t capacity_ = 0;      // vertices the buffer holds
  GlProgram program_;
  GLuint vao_ = 0, buffer_ = 0;
  std::size_t marks_ = 0, puffs_ = 0, blobs_ = 0;
};

}  // namespace dravoline

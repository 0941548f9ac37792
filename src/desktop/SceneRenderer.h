#pragma once
// Draws the scene's MeshRenderers: one vertex buffer per shape, culled against the view and
// uploaded once per view, instanced draws per shape and pass. Opaque things go near to far, so
// that the depth test spares the shading of what they hide, except the ground (the ground, the
// streets and paint on it, pavements), which goes after everything else, the highest layer
// first: drawn by distance it would be shaded under everything that stands on it, which
// software rasterisers pay for. See-through things go last, far to near. Lighting is one
// directional light with sky and ground ambient; the camera's rendering path picks per-vertex or
// per-pixel lighting. Active lens flares glow as additive halos over the main view, and light up
// the lamp they sit on. Also draws the minimap, a top-down view around the player.
// In the forward path the sun casts a shadow map of the things that cast shadows (cars,
// buildings; see SceneShadows.cpp); after the meshes, the EffectsRenderer lays the skid marks,
// the tyre smoke and, in the vertex-lit path, a blob of shade under each car.

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "desktop/EffectsRenderer.h"
#include "desktop/GlProgram.h"
#include "platform/core/Math.h"
#include "platform/core/MeshRenderer.h"
#include "platform/ui/RectTransform.h"

#include <glm/mat4x4.hpp>

namespace dravoline {

class Engine;
class GameObject;

class SceneRenderer {
 public:
  static constexpr float kMinimapSpan = 120;  // metres across the minimap
  // The minimap leaves out what would be a dot of a pixel or two there (wheels, lamps).
  static constexpr float kMinimapLeastRadius = 0.5f;
  static constexpr int kShadowMapSize = 1024;  // texels a side
  static constexpr float kShadowSpan = 110;    // metres across the shadow map

  SceneRenderer();
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Gathers this frame's meshes and lens flares with their world transforms.
  void collect(const Engine& engine);
  // The view from the active camera tagged "MainCamera" over the whole viewport (width × height);
  // clears to the sky either way. False when there is no such camera.
  bool render_main(const Engine& engine, int width, int height);
  // The top-down view around the object tagged "Player", turning with its heading, into a
  // rect of the framebuffer (pixels, y down) of height `fb_height`.
  void render_minimap(const Engine& engine, const Rect& rect, int fb_height);

  // Direction towards the light (normalised here).
  void set_light_direction(const Vec3& towards_light) { light_ = glm::normalize(towards_light); }
  // Instances drawn by the last views since render_main began (shapes and flares).
  std::size_t last_drawn() const { return drawn_; }
  std::size_t last_flares() const { return flares_drawn_; }
  // Casters drawn into the last shadow map (0 when the view had none).
  std::size_t last_shadow_casters() const { return shadow_casters_; }
  const EffectsRenderer& effects() const { return *effects_; }

 private:
  // The ground: things this large (the ground, the streets on it), and flat things that lie
  // this low (paint, pavements, squares), of what has no Rigidbody. Drawn after the rest with the matte ground shading,
  // and casting no shadow.
  static constexpr float kGroundRadius = 100;
  static constexpr float kFlatHeight = 0.25f, kLowTop = 0.5f;

  struct Instance {
    glm::mat4 model;
    Vec4 color;
    float emission;
  };
  struct Item {
    Instance instance;
    Vec3 centre;
    float radius;
    float top;  // world height of its highest point
    bool transparent;
    bool ground;
    bool casts;  // into the shadow map
  };
  struct Flare {
    Vec4 centre_size;  // world position, halo radius
    Vec4 color;
  };
  struct Mesh {
    GLuint vao = 0, vertices = 0, indices = 0, instances = 0;
    GLsizei index_count = 0;
    std::size_t capacity = 0, used = 0;  // instances in the buffer's storage, and used this frame
  };
  // A shape's visible instances in its instance buffer: opaque, then ground-sized, then
  // see-through.
  struct Range {
    GLsizei base = 0;  // of this view's instances in the buffer
    GLsizei opaque = 0, ground = 0, transparent = 0;
  };
  struct GroundDraw {
    float top;
    std::size_t shape;
    GLsizei index;  // in the shape's instance buffer
  };
  struct View {
    glm::mat4 view_proj;
    Vec3 eye;
    float fog_density;
    Vec3 right{1, 0, 0}, up{0, 1, 0};  // the camera's axes, for the flares
    float least_radius = 0;            // smaller things are left out
  };

  static void point_instances(std::size_t first);
  // `body`: the object or one above it has a Rigidbody (it may move).
  void walk(const GameObject& o, const glm::mat4& parent, bool body);
  void upload(const View& view);
  // Puts scratch_ after what the mesh's instance buffer already holds this frame; the first index.
  GLsizei append_instances(Mesh& m);
  void draw_range(std::size_t shape, GLsizei first, GLsizei count);
  // Per pixel (the forward path) or per vertex.
  void draw(const View& view, bool per_pixel);
  void draw_flares(const View& view);
  // The sun's shadow map around what the view looks at (SceneShadows.cpp), and its binding for
  // the forward programs.
  void init_shadows();
  void render_shadow_map(const View& view);
  void bind_shadows(const GlProgram& program, bool on) const;

  std::array<Mesh, 6> meshes_;
  std::array<std::vector<Item>, 6> items_;  // by shape
  std::array<Range, 6> ranges_;
  std::vector<Flare> flares_, scratch_flares_;
  std::vector<Instance> scratch_;
  std::vector<std::pair<float, std::size_t>> order_;  // sort key, item
  std::vector<GroundDraw> ground_;
  GlProgram vertex_lit_, forward_, forward_faceted_, forward_ground_, flare_;
  GLuint flare_vao_ = 0, flare_quad_ = 0, flare_instances_ = 0;
  Vec3 light_;
  std::size_t drawn_ = 0, flares_drawn_ = 0;
  std::unique_ptr<EffectsRenderer> effects_;
  GlProgram shadow_depth_;
  GLuint shadow_fbo_ = 0, shadow_map_ = 0;
  glm::mat4 shadow_matrix_{1};
  std::array<Range, 6> shadow_ranges_{};
  std::size_t shadow_casters_ = 0;
  bool shadows_ready_ = false;  // this frame's map is drawn
};

}  // namespace dravoline

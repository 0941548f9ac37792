#pragma once
// Draws the user interface: procedural sprites (rounded panels, stars, wheels, arrows, circles,
// plain rects) with horizontal and radial fills and rotation, texts from the glyph atlas, and
// raw images from their textures, batched into as few draws as the textures allow.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "desktop/FontAtlas.h"
#include "desktop/GlProgram.h"
#include "desktop/TileCoverage.h"
#include "desktop/UiInteraction.h"
#include "desktop/UiLayout.h"
#include "platform/ui/Texture.h"

namespace dravoline {

class UiRenderer {
 public:
  // Sprite shapes, as the fragment shader knows them.
  enum Shape { rect = 0, panel, star, wheel, arrow, circle, glyph, picture };
  static Shape shape_for_sprite(const std::string& sprite);
  // The colour of an opaque, unfilled rect or panel that covers a whole window of this size, if
  // the layout has one (a loading cover): nothing drawn before it shows, so the scene under it
  // need not be drawn, only cleared to that colour (which a panel's rounded corners then show).
  static std::optional<Vec4> opaque_cover(const UiLayout& layout, int width, int height);

  // Without a font, texts are not drawn (the rest is).
  explicit UiRenderer(std::unique_ptr<FontAtlas> font);
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // Starts a frame on a framebuffer of this size (window pixels, y down).
  void begin(int width, int height);
  void draw(const UiLayout& layout, const UiInteraction* interaction);
  // A single sprite (the minimap's player marker, the ad overlays' panels). A corner radius
  // below 0 takes the panels' usual one.
  void draw_shape(Shape shape, const Rect& r, const Vec4& color, float rotation = 0,
                  float corner_radius = -1);
  // A text laid out in a rect (wrapped to its width, centred in its height).
  void draw_text(std::string_view text, float pixel_size, const Rect& r, TextAlign align,
                 const Vec4& color);
  void end();
  // While set, every quad drawn marks the tiles it touches.
  void set_coverage(TileCoverage* coverage) { coverage_ = coverage; }

 private:
  struct Vertex {
    float x, y, u, v;
    Vec4 color;
    float w, h;   // rect size in pixels, for the shape's distance field
    Vec4 params;  // shape, fill kind, fill amount, corner radius
  };
  struct CachedTexture {
    std::weak_ptr<const Texture> source;
    GLuint id = 0;
    long last_used = 0;
  };

  // Fragment shader variants (see UiShaders.h).
  enum Variant { plain = 0, text, raw, any, kVariants };
  static Variant variant_for(float shape, float fill);

  void quad(const Rect& r, const Vec2& pivot, float rotation, const Vec4& uv, const Vec4& color,
            const Vec4& params);
  void set_picture(GLuint texture);
  GLuint texture_for(const TextureRef& t);
  void flush();

  std::unique_ptr<FontAtlas> font_;
  std::array<GlProgram, kVariants> programs_;
  Variant variant_ = plain;  // of the current batch
  GLuint vao_ = 0, vbo_ = 0, atlas_ = 0, white_ = 0;
  GLuint picture_ = 0;  // raw image bound for the current batch
  std::vector<Vertex> batch_;
  std::size_t capacity_ = 0, used_ = 0;  // vertices in the buffer's storage, and used this frame
  std::map<const Texture*, CachedTexture> textures_;
  int width_ = 0, height_ = 0;
  long frame_ = 0;
  TileCoverage* coverage_ = nullptr;
};

}  // namespace dravoline

/*
 * Draws a UiLayout as textured quads, in the list's order, through four shader variants. draw()
 * turns the items into quads that carry shape, fill and corner radius as vertex data, and quad()
 * gathers them in a batch. The batch goes to the GPU when the variant or the picture changes,
 * before a picture is uploaded, and in end(), so the drawing order holds. A frame is begin(), the
 * draw calls, then end(): begin() sets the blending and binds the textures, end() sends what is
 * left and frees picture textures gone out of use.
 */
#include "desktop/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "desktop/UiShaders.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/PressArea.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"

namespace dravoline {

namespace {

constexpr float kPanelRadius = 12;        // reference pixels
constexpr long kTextureKeepFrames = 120;  // an unused raw-image texture is freed after this

// A button that is not interactable is darkened and loses half its opacity even without `ui`; the
// other tints need the pointer state. Hover and focus add 0.04 after the scaling, so that a black
// button brightens too: 0 becomes 0.04, 0.5 becomes 0.615, and 0.9 is capped at 1.
Vec4 tinted(Vec4 c, const UiInteraction* ui, const Button* b) {
  if (!b) return c;
  if (!b->interactable) return {c.x * 0.8f, c.y * 0.8f, c.z * 0.8f, c.w * 0.5f};
  if (!ui) return c;
  switch (ui->state(b)) {
    case UiInteraction::State::pressed:
      return {c.x * 0.75f, c.y * 0.75f, c.z * 0.75f, c.w};
    case UiInteraction::State::hovered:
    case UiInteraction::State::focused:
      return {std::min(1.0f, c.x * 1.15f + 0.04f), std::min(1.0f, c.y * 1.15f + 0.04f),
              std::min(1.0f, c.z * 1.15f + 0.04f), c.w};
    case UiInteraction::State::normal:
      break;
  }
  return c;
}

GLuint make_texture(GLint internal, int w, int h, GLenum format, const void* pixels) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  // Rows come without padding. GL's default alignment of 4 would misread a one-byte-per-pixel
  // atlas whose width is not a multiple of 4.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, internal, w, h, 0, format, GL_UNSIGNED_BYTE, pixels);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t;
}

}  // namespace

UiRenderer::Shape UiRenderer::shape_for_sprite(const std::string& sprite) {
  if (sprite == "panel") return panel;
  if (sprite == "star") return star;
  if (sprite == "wheel") return wheel;
  if (sprite == "arrow") return arrow;
  if (sprite == "circle") return circle;
  return rect;
}

// Gives the colour of the last image that covers the whole window unrotated, opaque and completely
// filled; it may reach past the window's edges. A later image that is smaller or translucent
// leaves the answer standing.
std::optional<Vec4> UiRenderer::opaque_cover(const UiLayout& layout, int width, int height) {
  std::optional<Vec4> cover;
  for (const UiItem& it : layout.items()) {
    if (it.kind != UiItem::Kind::image) continue;
    const Image& img = *it.image;
    const Shape shape = shape_for_sprite(img.sprite);
    const bool full = it.rect.x <= 0 && it.rect.y <= 0 &&
                      it.rect.x + it.rect.w >= static_cast<float>(width) &&
                      it.rect.y + it.rect.h >= static_cast<float>(height);
    if (full && (shape == rect || shape == panel) && img.color.w >= 1.0f && it.rotation == 0 &&
        (img.fill == ImageFill::none || img.fill_amount() >= 1.0f))
      cover = img.color;  // the last one drawn is the one on top
  }
  return cover;
}

UiRenderer::UiRenderer(std::unique_ptr<FontAtlas> font) : font_(std::move(font)) {
  // The order must match the Variant values, since flush() uses variant_ as the index into
  // programs_.
  const char* const heads[kVariants] = {ui_shaders::kFsPlain, ui_shaders::kFsGlyph,
                                        ui_shaders::kFsPicture, ui_shaders::kFsAny};
  for (int v = 0; v < kVariants; ++v)
    programs_[static_cast<std::size_t>(v)] =
        GlProgram(ui_shaders::kVs, (std::string(heads[v]) + ui_shaders::kFsBody).c_str());
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  auto attrib = [](GLuint index, GLint n, std::size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, n, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offset));
  };
  attrib(0, 2, offsetof(Vertex, x));
  attrib(1, 2, offsetof(Vertex, u));
  attrib(2, 4, offsetof(Vertex, color));
  attrib(3, 2, offsetof(Vertex, w));
  attrib(4, 4, offsetof(Vertex, params));
  glBindVertexArray(0);

  if (font_)
    atlas_ = make_texture(GL_R8, font_->width(), font_->height(), GL_RED, font_->pixels().data());
  const std::uint8_t white[4] = {255, 255, 255, 255};
  white_ = make_texture(GL_RGBA8, 1, 1, GL_RGBA, white);
  // Without a font, unit 0 still gets a valid texture: the first byte of `white` makes a single
  // texel of 1.0.
  if (!atlas_) atlas_ = make_texture(GL_R8, 1, 1, GL_RED, white);

  // The atlas sits on unit 0 and the picture on unit 1; begin(), set_picture() and texture_for()
  // bind to the same units.
  for (const GlProgram& p : programs_) {
    p.use();
    glUniform1i(p.uniform("u_atlas"), 0);
    glUniform1i(p.uniform("u_picture"), 1);
  }
}

UiRenderer::~UiRenderer() {
  for (auto& [k, t] : textures_) glDeleteTextures(1, &t.id);
  glDeleteTextures(1, &atlas_);
  glDeleteTextures(1, &white_);
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
}

void UiRenderer::begin(int width, int height) {
  width_ = width;
  height_ = height;
  ++frame_;
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha takes GL_ONE as its source factor so that over a transparent target it adds up to the
  // UI's coverage: 0.5 over 0.5 gives 0.5 + 0.5 × 0.5 = 0.75. With GL_SRC_ALPHA there it would
  // stay at 0.5.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  for (const GlProgram& p : programs_) {
    p.use();
    glUniform2f(p.uniform("u_screen"), static_cast<float>(width), static_cast<float>(height));
  }
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  // set_picture() skips the bind when picture_ already matches, so each frame starts from a
  // texture that end() does not delete.
  picture_ = white_;
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, picture_);
  batch_.clear();
  used_ = 0;
}

void UiRenderer::end() {
  flush();
  glDisable(GL_BLEND);
  for (auto it = textures_.begin(); it != textures_.end();) {
    // This runs after flush(), so no waiting quad still needs a texture freed here. One last used
    // in frame 10 survives the end of frame 130 and goes at the end of frame 131.
    if (frame_ - it->second.last_used > kTextureKeepFrames || it->second.source.expired()) {
      glDeleteTextures(1, &it->second.id);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

// The shape arrives as a float from the vertex data, and adding 0.5 before the cast rounds it. A
// panel with horizontal fill (1) stays `plain`, while the same panel with radial fill (2) needs
// `any`, as do the shapes not listed here.
UiRenderer::Variant UiRenderer::variant_for(float shape, float fill) {
  const auto s = static_cast<Shape>(static_cast<int>(shape + 0.5f));
  if (fill > 1.5f) return any;  // radial
  switch (s) {
    case rect:
    case panel:
    case circle:
      return plain;
    case glyph:
      return text;
    case picture:
      return raw;
    default:
      return any;
  }
}

void UiRenderer::flush() {
  if (batch_.empty()) return;
  programs_[static_cast<std::size_t>(variant_)].use();
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // The frame's batches follow each other in one buffer that keeps its storage: a buffer
  // reallocated for every batch costs fresh memory (page faults) every time.
  if (used_ + batch_.size() > capacity_) {
    // Doubling keeps reallocations rare. With room for 600 vertices, 500 used and a batch of 200,
    // 700 are needed and 1200 reserved. The new storage is empty, so writing restarts at 0; draws
    // already issued still read the old contents.
    capacity_ = std::max(2 * capacity_, used_ + batch_.size());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(Vertex)), nullptr,
                 GL_STREAM_DRAW);
    used_ = 0;
  }
  glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(used_ * sizeof(Vertex)),
                  static_cast<GLsizeiptr>(batch_.size() * sizeof(Vertex)), batch_.data());
  glDrawArrays(GL_TRIANGLES, static_cast<GLint>(used_), static_cast<GLsizei>(batch_.size()));
  used_ += batch_.size();
  glBindVertexArray(0);
  batch_.clear();
}

void UiRenderer::set_picture(GLuint texture) {
  if (texture == picture_) return;
  // The waiting quads belong to the old picture, so they are drawn before the new one is bound.
  flush();
  picture_ = texture;
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, texture);
}

GLuint UiRenderer::texture_for(const TextureRef& t) {
  // The size check keeps the upload from reading past the pixels: a 100 × 50 picture needs 20000
  // bytes.
  if (!t || t->width <= 0 || t->height <= 0 ||
      t->rgba.size() < static_cast<std::size_t>(t->width) * static_cast<std::size_t>(t->height) * 4)
    return white_;
  CachedTexture& c = textures_[t.get()];
  // A different texture at a freed one's address is a new picture: compare owners, not addresses.
  const bool same =
      c.id && !c.source.owner_before(t) && !t.owner_before(c.source) && !c.source.expired();
  if (!same) {
    // Waiting quads may use the texture about to be deleted, and the upload changes a binding, so
    // they go out first.
    flush();
    if (c.id) glDeleteTextures(1, &c.id);
    c.id = make_texture(GL_RGBA8, t->width, t->height, GL_RGBA, t->rgba.data());
    // The entry watches the picture without keeping it alive; end() drops it once the owner has
    // gone.
    c.source = t;
    // make_texture bound the new one to whichever unit was active: put both back.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, picture_);
  }
  c.last_used = frame_;
  return c.id;
}

void UiRenderer::quad(const Rect& r, const Vec2& pivot, float rotation, const Vec4& uv,
                      const Vec4& color, const Vec4& params) {
  Vec2 corners[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
  if (rotation != 0) {
    // Counter-clockwise on screen, whose y points down.
    const float a = rotation * kDeg2Rad, cs = std::cos(a), sn = std::sin(a);
    for (Vec2& c : corners) {
      const Vec2 d = c - pivot;
      // At 90 degrees a corner 10 to the right of the pivot, d = (10, 0), lands at (0, -10) from
      // it, which is straight up.
      c = {pivot.x + d.x * cs + d.y * sn, pivot.y - d.x * sn + d.y * cs};
    }
  }
  if (coverage_) {
    // The upright box round the turned corners, so that a rotated quad marks the tiles it reaches
    // outside its own rect.
    Vec2 lo = corners[0], hi = corners[0];
    for (const Vec2& c : corners) lo = glm::min(lo, c), hi = glm::max(hi, c);
    coverage_->mark(lo.x, lo.y, hi.x, hi.y);
  }
  if (const Variant v = variant_for(params.x, params.y); v != variant_) {
    // flush() draws with variant_, so the waiting quads must go before it changes.
    flush();
    variant_ = v;
  }
  // `uv` holds two corners: x, y for the top left and z, w for the bottom right. The two triangles
  // share the diagonal from corner 0 to corner 2, and each vertex also carries the rect's
  // unrotated size.
  const Vec2 uvs[4] = {{uv.x, uv.y}, {uv.z, uv.y}, {uv.z, uv.w}, {uv.x, uv.w}};
  for (int i : {0, 1, 2, 0, 2, 3})
    batch_.push_back({corners[i].x, corners[i].y, uvs[i].x, uvs[i].y, color, r.w, r.h, params});
}

void UiRenderer::draw_shape(Shape shape, const Rect& r, const Vec4& color, float rotation,
                            float corner_radius) {
  // A negative radius asks for the default. Either way it is capped at half the shorter side: 12
  // on a 100 × 16 rect becomes 8.
  const float radius = corner_radius < 0 ? kPanelRadius : corner_radius;
  quad(r, {r.x + r.w * 0.5f, r.y + r.h * 0.5f}, rotation, {0, 0, 1, 1}, color,
       {static_cast<float>(shape), 0, 1, std::min(radius, std::min(r.w, r.h) * 0.5f)});
}

void UiRenderer::draw_text(std::string_view text, float pixel_size, const Rect& r, TextAlign align,
                           const Vec4& color) {
  if (!font_ || text.empty()) return;
  for (const GlyphQuad& g : font_->layout(text, pixel_size, r, align))
    quad(g.rect, {0, 0}, 0, g.uv, color, {static_cast<float>(glyph), 0, 1, 0});
}

// Whatever this reads of the layout, ui_stamp (UiStamp.cpp) must stamp too: the front end draws
// the UI again only when the stamp changes.
void UiRenderer::draw(const UiLayout& layout, const UiInteraction* interaction) {
  const auto& items = layout.items();
  for (std::size_t i = 0; i < items.size(); ++i) {
    const UiItem& it = items[i];
    // A veil between the top modal panel and what it covers: what lies under it reads as out of
    // reach, and its buttons show no hover.
    if (i == layout.modal_start() && i > 0)
      draw_shape(rect, {0, 0, static_cast<float>(width_), static_cast<float>(height_)},
                 {0, 0, 0, 0.55f}, 0, 0);
    // A dimmed item gets no state, so it shows no focus ring either, but tinted() still fades a
    // button that is not interactable.
    const UiInteraction* ui = it.dimmed ? nullptr : interaction;
    if (ui && it.button && it.kind != UiItem::Kind::text &&
        ui->state(it.button) == UiInteraction::State::focused) {
      // The keys' focus: a white ring round the button, a dark line between the two so it reads
      // on a light button too.
      const auto grown = [&](float by) {
        const float d = by * it.scale;
        return Rect{it.rect.x - d, it.rect.y - d, it.rect.w + 2 * d, it.rect.h + 2 * d};
      };
      const float radius = std::min(kPanelRadius * it.scale, std::min(it.rect.w, it.rect.h) * 0.5f);
      // Larger white first, smaller dark next, the button itself last: each covers the middle of
      // the one before, leaving 4 reference pixels of white outside 3 of dark. The radius grows by
      // the same amounts, which keeps the bands even round the corners.
      draw_shape(panel, grown(7), {1, 1, 1, 1}, it.rotation, radius + 7 * it.scale);
      draw_shape(panel, grown(3), {0.02f, 0.03f, 0.06f, 1}, it.rotation, radius + 3 * it.scale);
    }
    switch (it.kind) {
      case UiItem::Kind::image: {
        const Image& img = *it.image;
        const Shape shape = shape_for_sprite(img.sprite);
        const float fill = img.fill == ImageFill::horizontal ? 1.0f
                           : img.fill == ImageFill::radial   ? 2.0f
                                                             : 0.0f;
        const float radius =
            std::min(kPanelRadius * it.scale, std::min(it.rect.w, it.rect.h) * 0.5f);
        Vec4 color = tinted(img.color, ui, it.button);
        if (it.press_area && it.press_area->pressed)
          color.w = std::min(1.0f, color.w + 0.3f);  // a held pad firms up
        quad(it.rect, it.pivot, it.rotation, {0, 0, 1, 1}, color,
             {static_cast<float>(shape), fill, img.fill_amount(), radius});
        break;
      }
      case UiItem::Kind::raw_image: {
        const RawImage& raw = *it.raw_image;
        // The picture is set before quad(), so that the quad joins a batch drawn with its own
        // texture. Neighbouring raw images with the same texture share one batch.
        set_picture(texture_for(raw.texture));
        quad(it.rect, it.pivot, it.rotation, {0, 0, 1, 1}, tinted(raw.color, ui, it.button),
             {static_cast<float>(picture), 0, 1, 0});
        break;
      }
      case UiItem::Kind::text: {
        const Text& t = *it.text;
        if (!font_ || t.text.empty() || t.visible_characters == 0) break;
        const float px = static_cast<float>(t.font_size) * it.scale;
        // Laid out once, then used for the outline copies and for the text drawn over them.
        const auto glyphs = font_->layout(t.text, px, it.rect, t.align, t.visible_characters);
        if (t.outline) {
          // Four dark copies, one to each corner, give the text an edge that reads on any
          // background (four, not eight: every copy is shaded on llvmpipe).
          const float d = std::max(1.0f, px * 0.05f);
          // The offset is 5 % of the glyph size but at least one pixel: 2 at 40 px, 1 at 10 px.
          // The edge fades with the text, so a text opacity of 0.5 gives it 0.425.
          const Vec4 edge{0.02f, 0.03f, 0.05f, 0.85f * t.color.w};
          for (const Vec2 o : {Vec2{-d, -d}, Vec2{d, -d}, Vec2{-d, d}, Vec2{d, d}})
            for (const GlyphQuad& g : glyphs)
              quad({g.rect.x + o.x, g.rect.y + o.y, g.rect.w, g.rect.h}, it.pivot, 0, g.uv, edge,
                   {static_cast<float>(glyph), 0, 1, 0});
        }
        for (const GlyphQuad& g : glyphs)
          quad(g.rect, it.pivot, 0, g.uv, t.color, {static_cast<float>(glyph), 0, 1, 0});
        break;
      }
    }
  }
}

}  // namespace dravoline

#pragma once
// A glyph atlas baked once from a TrueType font (DejaVu Sans), and the text layout that places
// glyphs in a rect: word wrap to the rect's width, alignment, vertical centring, and a limit on
// the characters shown (the text animation reveals a laid-out text without moving it).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Assets.h"
#include "platform/core/Math.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace dravoline {

// The font of every text on screen, shipped with the game's data (its licence beside it).
inline std::filesystem::path default_font_file() {
  return assets_file("fonts/DejaVuSans.ttf");
}

// A font that cannot be read: the game stops rather than draw every label blank.
class FontError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct GlyphQuad {
  Rect rect;  // window pixels
  Vec4 uv;    // u0, v0, u1, v1 in the atlas
};

class FontAtlas {
 public:
  static constexpr float kBakePixels = 64;

  // Null when the font cannot be read.
  static std::unique_ptr<FontAtlas> load(const std::filesystem::path& font_file);

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<std::uint8_t>& pixels() const { return alpha_; }  // one byte per texel

  // The quads of `text` at `pixel_size`, laid out in `rect`. Only the first `visible`
  // characters (code points) are returned; -1 shows them all.
  std::vector<GlyphQuad> layout(std::string_view text, float pixel_size, const Rect& rect,
                                TextAlign align, int visible = -1) const;
  // Width of one line of text at a size, in pixels.
  float line_width(std::string_view text, float pixel_size) const;
  float line_height(float pixel_size) const { return line_gap_ * pixel_size / kBakePixels; }

 private:
  struct Glyph {
    float x0, y0, x1, y1;  // quad relative to the pen on the baseline, at the bake size
    float u0, v0, u1, v1;
    float advance;
  };
  const Glyph* glyph(char32_t c) const;

  int width_ = 0, height_ = 0;
  std::vector<std::uint8_t> alpha_;
  std::unordered_map<char32_t, Glyph> glyphs_;
  float ascent_ = 0, descent_ = 0, line_gap_ = 0;  // at the bake size
};

// Decodes UTF-8; malformed bytes read as U+FFFD.
std::vector<char32_t> decode_utf8(std::string_view s);

}  // namespace dravoline

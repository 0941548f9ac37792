/*
 * Bakes a font file's glyphs into one 1024 × 1024 coverage picture and turns UTF-8 strings into
 * textured quads. load() checks the bytes, rasterises at kBakePixels and keeps metrics and glyph
 * boxes at that size; measuring and layout only read them, scaled by pixel_size / kBakePixels.
 * Strings go through decode_utf8 first, so layout() indexes code points, not bytes.
 */
#include "desktop/FontAtlas.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <cstdint>
#include <fstream>
#include <iterator>

namespace dravoline {

namespace {

std::uint32_t be32(const std::vector<unsigned char>& b, std::size_t at) {
  // Each byte is widened to an unsigned 32-bit value before its shift: a plain byte would become
  // an int, and 0x80 or more shifted by 24 would not fit it.
  return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 |
         std::uint32_t{b[at + 2]} << 8 | b[at + 3];
}

// stb_truetype trusts its input and reads past the end of a file that is not a font, so the
// file's table directory is checked first: a TrueType or OpenType signature, and every table
// inside the file. (A font with a broken table inside is still trusted: the font ships with
// the game.)
bool has_font_tables(const std::vector<unsigned char>& b) {
  // Twelve bytes are the fixed header, which the reads of the signature and the table count below
  // rely on.
  if (b.size() < 12) return false;
  const std::uint32_t tag = be32(b, 0);
  if (tag != 0x00010000 && tag != 0x74727565 /* true */ && tag != 0x4F54544F /* OTTO */)
    return false;
  // A big-endian count: bytes 0x00 0x13 mean 19 tables, whose 16-byte entries end at 12 + 19 × 16
  // = 316, so a shorter file is refused.
  const std::size_t tables = std::size_t{b[4]} << 8 | b[5];
  if (tables == 0 || 12 + tables * 16 > b.size()) return false;
  for (std::size_t i = 0; i < tables; ++i) {
    const std::size_t entry = 12 + i * 16;
    // Kept in 64 bits so the sum cannot wrap: 0xFFFFFFFF + 2 would be 1 in 32 bits and pass the
    // check.
    const std::uint64_t offset = be32(b, entry + 8), length = be32(b, entry + 12);
    if (offset + length > b.size()) return false;
  }
  return true;
}

}  // namespace

std::vector<char32_t> decode_utf8(std::string_view s) {
  std::vector<char32_t> out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    const int extra = c < 0x80         ? 0
                      : (c >> 5) == 6  ? 1
                      : (c >> 4) == 14 ? 2
                      : (c >> 3) == 30 ? 3
                                       : -1;
    // Strips the length marker from the lead byte: E2 with two bytes to follow keeps 0x2, then 82
    // and AC add six bits each, giving 0x20AC, the euro sign.
    char32_t cp = extra <= 0 ? c : c & (0x3F >> extra);
    bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < s.size();
    for (int k = 1; ok && k <= extra; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
      ok = (cc >> 6) == 2;
      cp = (cp << 6) | (cc & 0x3F);
    }
    out.push_back(ok ? cp : 0xFFFD);
    // After a failure only one byte is skipped, so a good character right behind a broken sequence
    // is still read; E2 82 at the end of the text gives two U+FFFD.
    i += ok ? static_cast<std::size_t>(extra) + 1 : 1;
  }
  return out;
}

std::unique_ptr<FontAtlas> FontAtlas::load(const std::filesystem::path& font_file) {
  std::ifstream in(font_file, std::ios::binary);
  if (!in) return nullptr;
  std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
  stbtt_fontinfo info;
  // The directory check must come first, since stbtt_InitFont already follows the table offsets.
  // `info` keeps pointing into `ttf`, which has to stay alive and unresized until the last query
  // below.
  if (!has_font_tables(ttf) || !stbtt_InitFont(&info, ttf.data(), 0)) return nullptr;

  auto atlas = std::unique_ptr<FontAtlas>(new FontAtlas());
  atlas->width_ = 1024;
  atlas->height_ = 1024;
  atlas->alpha_.assign(static_cast<std::size_t>(atlas->width_ * atlas->height_), 0);

  // Latin-1 and the punctuation a game's texts use.
  std::vector<int> codepoints;
  for (int c = 32; c < 127; ++c) codepoints.push_back(c);
  for (int c = 160; c < 256; ++c) codepoints.push_back(c);
  for (int c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x2190,
                0x2191, 0x2192, 0x2193, 0x2605, 0xFFFD})
    codepoints.push_back(c);
  std::vector<stbtt_packedchar> packed(codepoints.size());
  stbtt_pack_range range{};
  range.font_size = kBakePixels;
  // An explicit list instead of a contiguous run; packed[i] receives the box of codepoints[i],
  // which the loop at the end depends on.
  range.array_of_unicode_codepoints = codepoints.data();
  range.num_chars = static_cast<int>(codepoints.size());
  range.chardata_for_range = packed.data();

  stbtt_pack_context pc;
  // Stride 0 means rows of exactly width_ bytes. The padding of 2 keeps neighbouring glyphs apart,
  // so filtered sampling at an edge does not pick up the next one.
  if (!stbtt_PackBegin(&pc, atlas->alpha_.data(), atlas->width_, atlas->height_, 0, 2, nullptr))
    return nullptr;
  stbtt_PackSetOversampling(&pc, 1, 1);
  const int ok = stbtt_PackFontRanges(&pc, ttf.data(), 0, &range, 1);
  // Ended before the result is tested, so the packer's memory is released on failure too.
  stbtt_PackEnd(&pc);
  if (!ok) return nullptr;

  const float scale = stbtt_ScaleForPixelHeight(&info, kBakePixels);
  int ascent, descent, gap;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  atlas->ascent_ = static_cast<float>(ascent) * scale;
  atlas->descent_ = static_cast<float>(descent) * scale;
  // The descent is negative, below the baseline, so ascent - descent is the full height. The scale
  // makes that kBakePixels, and a line's step is 64 plus the font's own gap.
  atlas->line_gap_ = static_cast<float>(ascent - descent + gap) * scale;

  const float iw = 1.0f / static_cast<float>(atlas->width_);
  const float ih = 1.0f / static_cast<float>(atlas->height_);
  for (std::size_t i = 0; i < codepoints.size(); ++i) {
    const stbtt_packedchar& p = packed[i];
    // Index 0 means the font lacks the character. Leaving it out lets glyph() fall back to U+FFFD,
    // which is stored even when missing itself, so the fallback has an entry.
    if (stbtt_FindGlyphIndex(&info, codepoints[i]) == 0 && codepoints[i] != 0xFFFD) continue;
    atlas->glyphs_[static_cast<char32_t>(codepoints[i])] = Glyph{
        p.xoff, p.yoff, p.xoff2, p.yoff2, p.x0 * iw, p.y0 * ih, p.x1 * iw, p.y1 * ih, p.xadvance};
  }
  return atlas;
}

const FontAtlas::Glyph* FontAtlas::glyph(char32_t c) const {
  if (auto it = glyphs_.find(c); it != glyphs_.end()) return &it->second;
  if (auto it = glyphs_.find(0xFFFD); it != glyphs_.end()) return &it->second;
  return nullptr;
}

// Sums advances without kerning, as layout() does. The text must be a single line: a newline has
// no glyph and would count as the replacement's width.
float FontAtlas::line_width(std::string_view text, float pixel_size) const {
  float w = 0;
  for (char32_t c : decode_utf8(text))
    if (const Glyph* g = glyph(c)) w += g->advance;
  return w * pixel_size / kBakePixels;
}

std::vector<GlyphQuad> FontAtlas::layout(std::string_view text, float pixel_size, const Rect& rect,
                                         TextAlign align, int visible) const {
  const float k = pixel_size / kBakePixels;
  const std::vector<char32_t> chars = decode_utf8(text);
  auto advance = [&](char32_t c) {
    const Glyph* g = glyph(c);
    return g ? g->advance * k : 0.0f;
  };

  // Break into lines: at newlines, and before a word that would cross the rect's right edge.
  struct Line {
    std::size_t begin, end;
    float width;
  };
  std::vector<Line> lines;
  std::size_t begin = 0;
  float width = 0;
  std::size_t last_space = std::string_view::npos;
  float width_at_space = 0;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const char32_t c = chars[i];
    if (c == '\n') {
      lines.push_back({begin, i, width});
      begin = i + 1;
      width = 0;
      last_space = std::string_view::npos;
      continue;
    }
    const float a = advance(c);
    // With advances of 10 and a width of 50, "ab cdef" overflows at 'e': the line "ab" closes with
    // width 20 and "cd" is measured again as the start of the next. Spaces may hang over the edge,
    // and a word with no space before it on its line runs past it unbroken.
    if (c != ' ' && width + a > rect.w && last_space != std::string_view::npos &&
        last_space >= begin) {
      lines.push_back({begin, last_space, width_at_space});
      begin = last_space + 1;
      width = 0;
      for (std::size_t j = begin; j < i; ++j) width += advance(chars[j]);
      last_space = std::string_view::npos;
    }
    if (c == ' ') {
      last_space = i;
      // Taken before the space is added, so a wrapped line's width leaves it out and right or
      // centred text is not shifted.
      width_at_space = width;
    }
    width += a;
  }
  // Added even when empty, so there is at least one line; an empty text yields no quads.
  lines.push_back({begin, chars.size(), width});

  const float line_h = line_gap_ * k;
  const float block_h = line_h * static_cast<float>(lines.size());
  // Centres the block, then the glyph height within its line. With a height of 100, a line of 64,
  // ascent 50 and descent -14, the baseline falls at 18 + 50 = 68 and the glyphs span 18 to 82. A
  // block taller than the rect spills equally above and below.
  float baseline = rect.y + (rect.h - block_h) * 0.5f + (line_h + (ascent_ + descent_) * k) * 0.5f;

  std::vector<GlyphQuad> out;
  // Compared with indices into the whole text, so spaces and newlines use up the limit as well.
  const std::size_t limit = visible < 0 ? chars.size() : static_cast<std::size_t>(visible);
  for (const Line& line : lines) {
    float pen = align == TextAlign::left    ? rect.x
                : align == TextAlign::right ? rect.x + rect.w - line.width
                                            : rect.x + (rect.w - line.width) * 0.5f;
    for (std::size_t i = line.begin; i < line.end && i < limit; ++i) {
      const Glyph* g = glyph(chars[i]);
      if (!g) continue;
      if (chars[i] != ' ')
        out.push_back(
            {{pen + g->x0 * k, baseline + g->y0 * k, (g->x1 - g->x0) * k, (g->y1 - g->y0) * k},
             {g->u0, g->v0, g->u1, g->v1}});
      pen += g->advance * k;
    }
    baseline += line_h;
  }
  return out;
}

}  // namespace dravoline

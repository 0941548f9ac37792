/*
 * Checks text from its UTF-8 bytes to the placed glyph quads and the atlas pixels behind them. The
 * layout tests share one atlas, loaded once from the default font, and compare the quads' outer
 * bounds with the rectangle they were laid out in. The font failure test instead builds a whole
 * front end for each bad file, and the decoder test needs no font at all.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "desktop/DesktopFrontEnd.h"
#include "desktop/FontAtlas.h"
#include "platform/core/Engine.h"
#include "support/TempDir.h"

namespace dravoline {
namespace {

class FontAtlasTest : public testing::Test {
 protected:
  // Loaded once for the suite; `release` passes ownership to the static pointer, so
  // `TearDownTestSuite` has to delete it.
  static void SetUpTestSuite() { font = FontAtlas::load(default_font_file()).release(); }
  static void TearDownTestSuite() { delete font; }
  // A fatal failure in `SetUp` makes GoogleTest skip the test body, so the tests can use `font`
  // without checking it for null.
  void SetUp() override { ASSERT_NE(font, nullptr) << default_font_file() << " is needed"; }
  static FontAtlas* font;

  // Smallest rectangle around all the quads. The starting values are inverted so that the first
  // quad replaces them; with no quads the width and height come out hugely negative, so callers
  // need at least one.
  static Rect bounds(const std::vector<GlyphQuad>& qs) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (auto& q : qs) {
      x0 = std::min(x0, q.rect.x);
      y0 = std::min(y0, q.rect.y);
      x1 = std::max(x1, q.rect.x + q.rect.w);
      y1 = std::max(y1, q.rect.y + q.rect.h);
    }
    return {x0, y0, x1 - x0, y1 - y0};
  }
};
FontAtlas* FontAtlasTest::font = nullptr;

TEST_F(FontAtlasTest, AlignsALineInItsRectAndCentresItVertically) {
  const Rect r{100, 50, 400, 80};
  const Rect left = bounds(font->layout("Cash 500", 32, r, TextAlign::left));
  const Rect right = bounds(font->layout("Cash 500", 32, r, TextAlign::right));
  const Rect centre = bounds(font->layout("Cash 500", 32, r, TextAlign::center));
  // The bounds follow the glyph quads, not the pen positions, so the edges are compared with a few
  // pixels of slack.
  EXPECT_NEAR(left.x, r.x, 4);
  EXPECT_NEAR(right.x + right.w, r.x + r.w, 4);
  EXPECT_NEAR(centre.x + centre.w * 0.5f, r.x + r.w * 0.5f, 3);
  EXPECT_NEAR(centre.y + centre.h * 0.5f, r.y + r.h * 0.5f, 6);
  // Alignment may only shift the line, so its width must stay the same.
  EXPECT_NEAR(left.w, right.w, 0.01);
}

TEST_F(FontAtlasTest, WrapsWordsToTheRectsWidth) {
  const Rect r{0, 0, 200, 300};
  const std::string text = "Drive to the marked place before the time runs out";
  const auto quads = font->layout(text, 24, r, TextAlign::left);
  const Rect b = bounds(quads);
  EXPECT_LE(b.x + b.w, r.w + 1);
  // More than 72 px of height at size 24 cannot be a single line.
  EXPECT_GT(b.h, 3 * 24);  // several lines
  // One quad for each character other than a space, so wrapping neither loses nor repeats a
  // letter.
  EXPECT_EQ(quads.size(), static_cast<std::size_t>(std::count_if(text.begin(), text.end(),
                                                                 [](char c) { return c != ' '; })));
  // Smaller text grows with the size it is drawn at.
  EXPECT_NEAR(font->line_width("Go", 56), 2 * font->line_width("Go", 28), 0.01);
}

TEST_F(FontAtlasTest, ShowsOnlyTheVisibleCharactersWithoutMovingThem) {
  const Rect r{0, 0, 600, 60};
  const auto all = font->layout("MISSION", 30, r, TextAlign::center);
  const auto part = font->layout("MISSION", 30, r, TextAlign::center, 3);
  ASSERT_EQ(part.size(), 3u);
  // The three letters must stand where they stand in the full word. Centring only the visible part
  // would make the text slide as more of it appears.
  for (std::size_t i = 0; i < part.size(); ++i) EXPECT_FLOAT_EQ(part[i].rect.x, all[i].rect.x);
  EXPECT_TRUE(font->layout("MISSION", 30, r, TextAlign::center, 0).empty());
}

// A font that is not there, is not a font or is cut short stops the front end before it opens a window,
// with the file's name: never a game with every label blank.
TEST(FontError, AMissingOrBrokenFontStopsTheFrontEndNamingTheFile) {
  test::TempDir dir;
  test::write_file(dir / "broken.ttf", "not a font");
  // The first 4096 bytes of a real font: it begins like a valid file, unlike `broken.ttf`, and
  // then breaks off.
  test::write_file(dir / "cut.ttf", test::read_file(default_font_file()).substr(0, 4096));
  for (const auto& file : {dir / "missing.ttf", dir / "broken.ttf", dir / "cut.ttf"}) {
    Engine engine;
    FrontEndOptions options;
    options.offscreen = true;
    options.font_file = file;
    try {
      DesktopFrontEnd front(engine, options);
      // Reached only when the constructor did not throw.
      ADD_FAILURE() << "opened with " << file;
    } catch (const FontError& e) {
      EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
    }
  }
}

// The texts' typographic marks beyond Latin-1, written as UTF-8: each is a glyph of its own with
// ink in the atlas, not the replacement mark.
TEST_F(FontAtlasTest, DrawsTheTypographicMarksBeyondLatin1) {
  const char* const marks[] = {"\u20AC", "\u2018", "\u2019", "\u201C", "\u201D",
                               "\u2013", "\u2014", "\u2026", "\u2022"};
  const Rect r{0, 0, 200, 100};
  const auto replacement = font->layout("\uFFFD", 40, r, TextAlign::left);
  ASSERT_EQ(replacement.size(), 1u);
  for (const char* mark : marks) {
    SCOPED_TRACE(mark);
    const auto quads = font->layout(mark, 40, r, TextAlign::left);
    ASSERT_EQ(quads.size(), 1u);
    const GlyphQuad& q = quads[0];
    EXPECT_GT(q.rect.w, 0);
    // A different place in the atlas shows that the mark did not fall back to the replacement
    // glyph.
    EXPECT_NE(q.uv.x, replacement[0].uv.x);
    int ink = 0;
    // The `uv` corners are fractions of the atlas size, with x and y the near corner and z and w
    // the far one. In an atlas 512 wide, 0.25 would be column 128.
    const int x0 = static_cast<int>(q.uv.x * static_cast<float>(font->width()));
    const int x1 = static_cast<int>(q.uv.z * static_cast<float>(font->width()));
    const int y0 = static_cast<int>(q.uv.y * static_cast<float>(font->height()));
    const int y1 = static_cast<int>(q.uv.w * static_cast<float>(font->height()));
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        ink += font->pixels()[static_cast<std::size_t>(y * font->width() + x)] > 128;
    EXPECT_GT(ink, 4);
  }
  // In a sentence they take their places like any letter.
  EXPECT_EQ(font->layout("\u201CGo\u201D \u2013 \u20AC5\u2026", 30, r, TextAlign::left).size(), 8u);
}

TEST(Utf8, DecodesAndReplacesMalformedBytes) {
  // Sequences of one, two and three bytes. C3 A9 gives 3 * 64 + 0x29 = 0xE9.
  EXPECT_EQ(decode_utf8("a\xC3\xA9\xE2\x82\xAC"), (std::vector<char32_t>{'a', 0xE9, 0x20AC}));
  // The literal is split because a hex escape takes every hex digit that follows, and `b` is one.
  EXPECT_EQ(decode_utf8("\xFF"
                        "b"),
            (std::vector<char32_t>{0xFFFD, 'b'}));
  // A sequence cut short gives one replacement for each of its bytes, not one for the whole.
  EXPECT_EQ(decode_utf8("\xE2\x82"), (std::vector<char32_t>{0xFFFD, 0xFFFD}));
}

}  // namespace
}  // namespace dravoline

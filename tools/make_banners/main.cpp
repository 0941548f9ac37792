// dravoline-make-banners FOLDER: draws the sample cross-promotion banners (512×160, PNG and
// JPEG) for the feed in assets/promo: a colour sweep, a road, a simple vehicle and the game's
// name in DejaVu Sans Bold.

#include <png.h>
#include <turbojpeg.h>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Renders each entry of a fixed banner table into an in-memory RGBA canvas and encodes it as PNG
// or JPEG by its file extension. Everything drawn, from the background to the glyphs, ends in
// Canvas::blend, which clips to the canvas and mixes colours. Drawing runs back to front, so the
// order of calls in draw decides what covers what. The font is loaded once in main and shared by
// all the banners, and the first banner that fails to encode or write ends the run.
constexpr int kW = 512, kH = 160;

struct Rgb {
  float r, g, b;
};

struct Banner {
  const char* file;
  const char* title;
  const char* tagline;
  Rgb from, to, body;
};

// Rows run top to bottom with four bytes per pixel and no padding, which both encoders rely on.
// Each byte starts at 255 and blend never touches the fourth, so the image stays opaque.
struct Canvas {
  std::vector<std::uint8_t> px = std::vector<std::uint8_t>(kW * kH * 4, 255);
  void blend(int x, int y, Rgb c, float a) {
    // Clipping here lets the shapes and glyphs run over the edges without checks of their own.
    if (x < 0 || y < 0 || x >= kW || y >= kH || a <= 0) return;
    std::uint8_t* p = &px[static_cast<std::size_t>((y * kW + x) * 4)];
    const float k = std::fmin(a, 1.0f);
    p[0] = static_cast<std::uint8_t>(p[0] * (1 - k) + c.r * 255 * k);
    p[1] = static_cast<std::uint8_t>(p[1] * (1 - k) + c.g * 255 * k);
    p[2] = static_cast<std::uint8_t>(p[2] * (1 - k) + c.b * 255 * k);
  }
  void rect(int x0, int y0, int w, int h, Rgb c, float a = 1) {
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) blend(x, y, c, a);
  }
  void disc(float cx, float cy, float r, Rgb c) {
    // Coverage falls from 1 to 0 across one pixel at the rim, which smooths the edge. For r = 15,
    // a pixel 14.5 from the centre gets 1, one at 15 gets 0.5 and one at 15.5 gets 0. Blend caps
    // larger values and ignores negative ones.
    for (int y = static_cast<int>(cy - r - 1); y <= cy + r + 1; ++y)
      for (int x = static_cast<int>(cx - r - 1); x <= cx + r + 1; ++x)
        blend(x, y, c, r + 0.5f - std::hypot(x - cx, y - cy));
  }
};

// Draws s from left to right with its baseline at the given row. Each char is looked up as one
// codepoint, so the strings must be plain ASCII.
void text(Canvas& c, const stbtt_fontinfo& font, const char* s, float px, int x, int baseline,
          Rgb colour) {
  const float scale = stbtt_ScaleForPixelHeight(&font, px);
  float pen = static_cast<float>(x);
  for (const char* p = s; *p; ++p) {
    int w = 0, h = 0, xo = 0, yo = 0;
    // A horizontal scale of 0 means "same as the vertical one". A space gives a zero-sized bitmap,
    // so the loops below don't run for it.
    unsigned char* bmp = stbtt_GetCodepointBitmap(&font, 0, scale, *p, &w, &h, &xo, &yo);
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) {
        const float a = bmp[j * w + i] / 255.0f;
        // The half-strength shadow lands two pixels right and down, on a spot this glyph's scan
        // reaches later, so the glyph's own colour goes over its shadow.
        c.blend(static_cast<int>(pen) + xo + i + 2, baseline + yo + j + 2, {0, 0, 0}, a * 0.5f);
        c.blend(static_cast<int>(pen) + xo + i, baseline + yo + j, colour, a);
      }
    stbtt_FreeBitmap(bmp, nullptr);
    int advance = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&font, *p, &advance, &lsb);
    // Advance and kerning come in font units, hence the scale. The pen stays fractional so that
    // rounding doesn't add up along the line.
    pen += advance * scale;
    if (p[1]) pen += scale * stbtt_GetCodepointKernAdvance(&font, p[0], p[1]);
  }
}

Canvas draw(const Banner& b, const stbtt_fontinfo& font) {
  Canvas c;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      // The sweep is diagonal, with y weighing 0.4 against x. Dividing by 1.4 keeps t within 0 to
      // 1: the top left gives 0, and x = 256, y = 80 gives (0.5 + 0.2) / 1.4 = 0.5.
      const float t = (static_cast<float>(x) / kW + static_cast<float>(y) / kH * 0.4f) / 1.4f;
      c.blend(x, y,
              {b.from.r + (b.to.r - b.from.r) * t, b.from.g + (b.to.g - b.from.g) * t,
               b.from.b + (b.to.b - b.from.b) * t},
              1);
    }
  // The road and its dashes.
  c.rect(0, 118, kW, 42, {0.16f, 0.16f, 0.18f});
  // The last dash starts at 490 and would end at 522; blend cuts it at the right edge.
  for (int x = 10; x < kW; x += 60) c.rect(x, 137, 32, 4, {0.95f, 0.9f, 0.5f});
  // A vehicle on the right.
  c.rect(330, 78, 150, 36, b.body);
  c.rect(360, 52, 84, 30, b.body);
  c.rect(368, 58, 32, 20, {0.75f, 0.9f, 1.0f});
  c.rect(406, 58, 32, 20, {0.75f, 0.9f, 1.0f});
  // The wheels come after the body because they overlap its lower edge at y = 114; the hubs then
  // go on top of them.
  c.disc(362, 116, 15, {0.08f, 0.08f, 0.08f});
  c.disc(448, 116, 15, {0.08f, 0.08f, 0.08f});
  c.disc(362, 116, 6, {0.7f, 0.7f, 0.72f});
  c.disc(448, 116, 6, {0.7f, 0.7f, 0.72f});
  text(c, font, b.title, 44, 18, 62, {1, 1, 1});
  text(c, font, b.tagline, 22, 20, 98, {1, 0.95f, 0.7f});
  // A "play" badge.
  c.rect(18, 124, 120, 30, {0.1f, 0.7f, 0.3f});
  text(c, font, "PLAY FREE", 18, 28, 146, {1, 1, 1});
  return c;
}

bool write_png(const std::string& path, const Canvas& c) {
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  img.width = kW;
  img.height = kH;
  img.format = PNG_FORMAT_RGBA;
  // The zero row stride tells libpng that the rows are tightly packed.
  return png_image_write_to_file(&img, path.c_str(), 0, c.px.data(), 0, nullptr) != 0;
}

bool write_jpeg(const std::string& path, const Canvas& c) {
  tjhandle tj = tjInitCompress();
  // Starting from null with size 0 makes TurboJPEG allocate the buffer, which is why it is
  // released with tjFree.
  unsigned char* out = nullptr;
  unsigned long size = 0;
  const bool ok =
      tjCompress2(tj, c.px.data(), kW, 0, kH, TJPF_RGBA, &out, &size, TJSAMP_420, 88, 0) == 0;
  if (ok)
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<char*>(out), static_cast<std::streamsize>(size));
  tjFree(out);
  tjDestroy(tj);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: dravoline-make-banners FOLDER\n";
    return 2;
  }
  std::ifstream f("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", std::ios::binary);
  // A font file that can't be opened yields an empty vector, caught below. The font info keeps
  // pointing into these bytes, so they must outlive every draw call.
  std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(f)), {});
  stbtt_fontinfo font;
  if (ttf.empty() || !stbtt_InitFont(&font, ttf.data(), 0)) {
    std::cerr << "dravoline-make-banners: DejaVu Sans Bold not found (fonts-dejavu-core)\n";
    return 1;
  }
  const Banner banners[] = {
      {"harbourrush.png",
       "Harbour Rush",
       "Race the cranes to the quay",
       {0.05f, 0.3f, 0.6f},
       {0.1f, 0.7f, 0.8f},
       {0.9f, 0.3f, 0.1f}},
      {"skycourier.jpg",
       "Sky Courier",
       "Deliver over the rooftops",
       {0.5f, 0.2f, 0.7f},
       {0.95f, 0.5f, 0.4f},
       {0.95f, 0.85f, 0.2f}},
      {"nighttaxi.png",
       "Night Taxi",
       "The city never sleeps",
       {0.05f, 0.05f, 0.2f},
       {0.3f, 0.1f, 0.4f},
       {0.98f, 0.8f, 0.1f}},
      {"towtruckhero.png",
       "Tow Truck Hero",
       "Clear the road, save the day",
       {0.6f, 0.3f, 0.05f},
       {0.95f, 0.7f, 0.2f},
       {0.2f, 0.5f, 0.9f}},
      {"rallymud.jpg",
       "Rally Mud",
       "Slide through the hills",
       {0.25f, 0.4f, 0.1f},
       {0.6f, 0.5f, 0.25f},
       {0.85f, 0.1f, 0.15f}},
      {"dravoline.png",
       "Dravoline",
       "Police drift city",
       {0.02f, 0.05f, 0.2f},
       {0.1f, 0.3f, 0.9f},
       {0.95f, 0.95f, 0.95f}},
  };
  const std::string dir = argv[1];
  for (const Banner& b : banners) {
    const Canvas c = draw(b, font);
    const std::string path = dir + "/" + b.file;
    const bool jpeg = path.ends_with(".jpg");
    // Banners written before a failure stay in the folder.
    if (!(jpeg ? write_jpeg(path, c) : write_png(path, c))) {
      std::cerr << "dravoline-make-banners: cannot write " << path << "\n";
      return 1;
    }
    std::cout << path << "\n";
  }
  return 0;
}

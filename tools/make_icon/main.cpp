// dravoline-make-icon FOLDER: draws the game's icon, a police car seen from the front under its
// red and blue light bar on a night-blue badge, at the hicolor theme's sizes: FOLDER/NxN/
// dravoline.png for N = 16, 32, 48, 64, 128 and 256. The shapes are laid out on a unit square and
// each pixel averages 8×8 samples of them, so every size is drawn from the same picture.

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int kSizes[] = {16, 32, 48, 64, 128, 256};
constexpr int kSamples = 8;  // a side of each pixel's grid of samples

// Premultiplied colour.
struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;
};

Rgba paint(float r, float g, float b, float a = 1) {
  return {r * a, g * a, b * a, a};
}

void over(Rgba& dst, const Rgba& src) {
  dst.r = src.r + dst.r * (1 - src.a);
  dst.g = src.g + dst.g * (1 - src.a);
  dst.b = src.b + dst.b * (1 - src.a);
  dst.a = src.a + dst.a * (1 - src.a);
}

// A box from (x0, y0) to (x1, y1) with its corners rounded by `r`; y grows downwards.
bool in_rounded_box(float x, float y, float x0, float y0, float x1, float y1, float r) {
  if (x < x0 || x > x1 || y < y0 || y > y1) return false;
  const float cx = std::clamp(x, x0 + r, x1 - r), cy = std::clamp(y, y0 + r, y1 - r);
  return std::hypot(x - cx, y - cy) <= r;
}

// A trapezoid between two heights, its sides straight from the top span to the bottom span.
bool in_trapezoid(float x, float y, float top, float top_x0, float top_x1, float bottom,
                  float bottom_x0, float bottom_x1) {
  if (y < top || y > bottom) return false;
  const float t = (y - top) / (bottom - top);
  return x >= top_x0 + (bottom_x0 - top_x0) * t && x <= top_x1 + (bottom_x1 - top_x1) * t;
}

bool in_disc(float x, float y, float cx, float cy, float r) {
  return std::hypot(x - cx, y - cy) <= r;
}

// The colour of the icon at (x, y) of the unit square.
Rgba sample(float x, float y) {
  Rgba c;
  // The badge: night blue, lighter towards the bottom, with a thin pale rim.
  if (!in_rounded_box(x, y, 0.02f, 0.02f, 0.98f, 0.98f, 0.2f)) return c;
  over(c, paint(0.55f, 0.65f, 0.9f));
  if (in_rounded_box(x, y, 0.045f, 0.045f, 0.955f, 0.955f, 0.18f))
    c = paint(0.04f + 0.08f * y, 0.07f + 0.16f * y, 0.2f + 0.32f * y);

  // The lights' glow over the sky, red on the left and blue on the right.
  const float red_glow = std::exp(-std::pow(std::hypot(x - 0.3f, y - 0.3f) / 0.2f, 2.0f));
  const float blue_glow = std::exp(-std::pow(std::hypot(x - 0.7f, y - 0.3f) / 0.2f, 2.0f));
  over(c, paint(1, 0.15f, 0.1f, 0.7f * red_glow));
  over(c, paint(0.2f, 0.45f, 1, 0.7f * blue_glow));

  // The road under the car.
  if (y > 0.8f && in_rounded_box(x, y, 0.045f, 0.045f, 0.955f, 0.955f, 0.18f))
    over(c, paint(0.12f, 0.13f, 0.16f));

  const Rgba white = paint(0.96f, 0.97f, 1);
  const Rgba dark = paint(0.08f, 0.09f, 0.12f);
  // Wheels below the body.
  if (in_rounded_box(x, y, 0.18f, 0.68f, 0.32f, 0.86f, 0.03f) ||
      in_rounded_box(x, y, 0.68f, 0.68f, 0.82f, 0.86f, 0.03f))
    over(c, dark);
  // The cabin and its windscreen.
  if (in_trapezoid(x, y, 0.34f, 0.3f, 0.7f, 0.5f, 0.2f, 0.8f)) over(c, white);
  if (in_trapezoid(x, y, 0.375f, 0.325f, 0.675f, 0.485f, 0.255f, 0.745f))
    over(c, paint(0.35f, 0.55f, 0.8f));
  // The body, its blue stripe, the grille, the headlamps and the bumper.
  if (in_rounded_box(x, y, 0.12f, 0.48f, 0.88f, 0.76f, 0.06f)) over(c, white);
  if (y > 0.655f && y < 0.7f && in_rounded_box(x, y, 0.12f, 0.48f, 0.88f, 0.76f, 0.06f))
    over(c, paint(0.1f, 0.3f, 0.85f));
  if (in_rounded_box(x, y, 0.39f, 0.545f, 0.61f, 0.625f, 0.02f)) over(c, dark);
  if (in_disc(x, y, 0.245f, 0.585f, 0.058f) || in_disc(x, y, 0.755f, 0.585f, 0.058f))
    over(c, paint(1, 0.93f, 0.6f));
  if (y > 0.72f && in_rounded_box(x, y, 0.12f, 0.48f, 0.88f, 0.76f, 0.06f)) over(c, dark);
  // The light bar on the roof: red half, blue half.
  if (in_rounded_box(x, y, 0.33f, 0.26f, 0.67f, 0.345f, 0.025f))
    over(c, x < 0.5f ? paint(1, 0.18f, 0.14f) : paint(0.2f, 0.5f, 1));
  return c;
}

std::vector<std::uint8_t> draw(int size) {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(size * size * 4));
  for (int j = 0; j < size; ++j)
    for (int i = 0; i < size; ++i) {
      Rgba sum;
      for (int sj = 0; sj < kSamples; ++sj)
        for (int si = 0; si < kSamples; ++si) {
          const Rgba s = sample((i + (si + 0.5f) / kSamples) / static_cast<float>(size),
                                (j + (sj + 0.5f) / kSamples) / static_cast<float>(size));
          sum.r += s.r;
          sum.g += s.g;
          sum.b += s.b;
          sum.a += s.a;
        }
      constexpr float n = kSamples * kSamples;
      const float a = sum.a / n;
      std::uint8_t* p = &px[static_cast<std::size_t>((j * size + i) * 4)];
      const auto byte = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
      };
      // PNG keeps straight colour: take the premultiplied average apart again.
      p[0] = byte(a > 0 ? sum.r / n / a : 0);
      p[1] = byte(a > 0 ? sum.g / n / a : 0);
      p[2] = byte(a > 0 ? sum.b / n / a : 0);
      p[3] = byte(a);
    }
  return px;
}

bool write_png(const std::filesystem::path& path, int size, const std::vector<std::uint8_t>& px) {
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  img.width = static_cast<png_uint_32>(size);
  img.height = static_cast<png_uint_32>(size);
  img.format = PNG_FORMAT_RGBA;
  return png_image_write_to_file(&img, path.c_str(), 0, px.data(), 0, nullptr) != 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: dravoline-make-icon FOLDER\n";
    return 2;
  }
  for (int size : kSizes) {
    const std::string edge = std::to_string(size);
    const std::filesystem::path dir = std::filesystem::path(argv[1]) / (edge + "x" + edge);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::filesystem::path file = dir / "dravoline.png";
    if (ec || !write_png(file, size, draw(size))) {
      std::cerr << "dravoline-make-icon: cannot write " << file.string() << "\n";
      return 1;
    }
  }
  return 0;
}

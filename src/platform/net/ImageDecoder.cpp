/*
 * Turns PNG or JPEG bytes into an RGBA texture, choosing the decoder by the leading bytes rather
 * than by a file name or content type. Both decoders read the header first, test the dimensions
 * against the pixel cap and only then allocate and decode. A failure returns null with the reason
 * in why.
 */
#include "platform/net/ImageDecoder.h"

#include <png.h>
#include <turbojpeg.h>

#include <cstring>
#include <memory>

namespace dravoline::net {

namespace {

bool over_cap(long long w, long long h, int max_pixels, std::string& why) {
  // The product is taken in long long: 65536 x 65536 would wrap to 0 in 32 bits and slip under the
  // cap.
  if (w > 0 && h > 0 && w * h <= max_pixels) return false;
  why = "too large (" + std::to_string(w) + "x" + std::to_string(h) + " pixels)";
  return true;
}

TextureRef decode_png(std::span<const std::uint8_t> bytes, int max_pixels, std::string& why) {
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&img, bytes.data(), bytes.size())) {
    why = std::string("broken PNG: ") + img.message;
    return nullptr;
  }
  // Must precede the resize, so a small file that declares huge dimensions cannot force a huge
  // allocation. Leaving before the final read means freeing libpng's state by hand.
  if (over_cap(img.width, img.height, max_pixels, why)) {
    png_image_free(&img);
    return nullptr;
  }
  // PNG_IMAGE_SIZE computes from the format, so this has to be set before the buffer is sized.
  img.format = PNG_FORMAT_RGBA;
  auto tex = std::make_shared<Texture>();
  tex->width = static_cast<int>(img.width);
  tex->height = static_cast<int>(img.height);
  tex->rgba.resize(PNG_IMAGE_SIZE(img));
  if (!png_image_finish_read(&img, nullptr, tex->rgba.data(), 0, nullptr)) {
    why = std::string("broken PNG: ") + img.message;
    png_image_free(&img);
    return nullptr;
  }
  return tex;
}

TextureRef decode_jpeg(std::span<const std::uint8_t> bytes, int max_pixels, std::string& why) {
  // The deleter closes the decoder on every return path.
  std::unique_ptr<void, int (*)(tjhandle)> tj(tjInitDecompress(), &tjDestroy);
  if (!tj) {
    why = "no JPEG decoder";
    return nullptr;
  }
  // The library takes a non-const pointer but does not write through it.
  auto* data = const_cast<unsigned char*>(bytes.data());
  const auto size = static_cast<unsigned long>(bytes.size());
  int w = 0, h = 0, sub = 0, space = 0;
  if (tjDecompressHeader3(tj.get(), data, size, &w, &h, &sub, &space) != 0) {
    why = std::string("broken JPEG: ") + tjGetErrorStr2(tj.get());
    return nullptr;
  }
  if (over_cap(w, h, max_pixels, why)) return nullptr;
  auto tex = std::make_shared<Texture>();
  tex->width = w;
  tex->height = h;
  // Four bytes per pixel without row padding, matching the pitch of 0 passed below; 100 x 50 takes
  // 20000 bytes.
  tex->rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  // Stop on warnings (a cut-off file) and on progressive files with absurd scan counts.
  if (tjDecompress2(tj.get(), data, size, tex->rgba.data(), w, 0, h, TJPF_RGBA,
                    TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS) != 0) {
    why = std::string("broken JPEG: ") + tjGetErrorStr2(tj.get());
    return nullptr;
  }
  return tex;
}

}  // namespace

TextureRef decode_image(std::span<const std::uint8_t> bytes, int max_pixels, std::string& why) {
  static constexpr std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The length test comes first so that memcmp does not read past a short input.
  if (bytes.size() >= 8 && std::memcmp(bytes.data(), kPng, 8) == 0)
    return decode_png(bytes, max_pixels, why);
  if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
    return decode_jpeg(bytes, max_pixels, why);
  why = "not an image";
  return nullptr;
}

}  // namespace dravoline::net

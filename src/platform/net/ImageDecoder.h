#pragma once
// Decodes PNG (libpng) and JPEG (libjpeg-turbo) images into RGBA textures. Anything else, a
// broken file or one larger than the pixel cap gives no texture and says why.

#include <cstdint>
#include <span>
#include <string>

#include "platform/ui/Texture.h"

namespace dravoline::net {

// Null with `why` set ("not an image", "too large (W×H pixels)", the decoder's message) when
// the bytes give no picture.
TextureRef decode_image(std::span<const std::uint8_t> bytes, int max_pixels, std::string& why);

}  // namespace dravoline::net

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace dravoline {

// An image in memory: 8-bit RGBA rows, top row first.
struct Texture {
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};
using TextureRef = std::shared_ptr<const Texture>;

}  // namespace dravoline

#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace dravoline {

// The folder of the game's data files: $DRAVOLINE_ASSETS, else the source tree's assets/.
inline std::filesystem::path assets_dir() {
  if (const char* a = std::getenv("DRAVOLINE_ASSETS"); a && *a) return a;
  return DRAVOLINE_SOURCE_ASSETS;
}

inline std::filesystem::path assets_file(const std::string& name) {
  return assets_dir() / name;
}

}  // namespace dravoline

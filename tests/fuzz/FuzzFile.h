#pragma once
// The fuzz targets' one helper: the input written to a file of this process, for the loaders
// that read a path.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace dravoline::fuzz {

inline std::filesystem::path input_file(const std::uint8_t* data, std::size_t size,
                                        const char* ext) {
  static const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                            ("dravoline-fuzz-" + std::to_string(::getpid()) + ext);
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return path;
}

}  // namespace dravoline::fuzz

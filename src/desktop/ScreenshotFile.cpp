/*
 * Encodes a picture as PNG straight into a file that this call itself creates. The name is built
 * from the time, and while a name is taken the loop tries the next suffix, up to -999. A picture
 * that could not be written whole is removed again, so a returned path names a finished file.
 */
#include "desktop/ScreenshotFile.h"

#include <stb_image_write.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>

namespace dravoline {

namespace {

void to_file(void* context, void* data, int size) {
  auto* f = static_cast<std::FILE*>(context);
  std::fwrite(data, 1, static_cast<std::size_t>(size), f);  // a short write sets ferror
}

}  // namespace

std::optional<std::filesystem::path> write_new_screenshot(const std::filesystem::path& dir,
                                                          const std::tm& when,
                                                          const std::vector<std::uint8_t>& rgba,
                                                          int width, int height) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &when);
  for (int n = 1; n < 1000; ++n) {
    const std::string name = std::string("dravoline-") + stamp +
                             (n > 1 ? "-" + std::to_string(n) : std::string()) + ".png";
    const std::filesystem::path file = dir / name;
    // "x": created by this call or not at all, so a file that appeared meanwhile is kept.
    std::FILE* f = std::fopen(file.c_str(), "wbx");
    if (!f) {
      // Only a taken name is worth another try; a folder that could not be made would fail alike
      // under each name.
      if (errno == EEXIST) continue;
      return std::nullopt;
    }
    const bool written =
        stbi_write_png_to_func(to_file, f, width, height, 4, rgba.data(), width * 4) != 0 &&
        !std::ferror(f);
    // fclose writes out the last buffered bytes and can fail too, so it runs before the result is
    // judged.
    if (std::fclose(f) != 0 || !written) {
      std::filesystem::remove(file, ec);
      return std::nullopt;
    }
    return file;
  }
  return std::nullopt;
}

}  // namespace dravoline

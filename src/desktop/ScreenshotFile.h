#pragma once
// The screenshot key's files: dravoline-YYYYMMDD-HHMMSS.png in a folder, with -2, -3, … after
// the time when a file of that name is there already. A file is never overwritten.

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <vector>

namespace dravoline {

// Writes `rgba` (rows top first) as a new PNG file named for `when` in `dir` (made when missing);
// the file written, or nothing when none could be.
std::optional<std::filesystem::path> write_new_screenshot(const std::filesystem::path& dir,
                                                          const std::tm& when,
                                                          const std::vector<std::uint8_t>& rgba,
                                                          int width, int height);

}  // namespace dravoline

#pragma once
// The engine log: plain text lines, kept in memory for the scenario runner and appended to a
// size-capped file in the data folder.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dravoline {

class Log {
 public:
  static constexpr std::size_t kDefaultFileCap = 1 << 20;

  // Appends lines to `file` from now on. When the file grows past `cap` bytes the oldest half
  // of it is dropped (at a line boundary).
  void attach_file(const std::filesystem::path& file, std::size_t cap = kDefaultFileCap);

  void write(std::string_view line);

  // Every line written since the engine started (the file may hold fewer).
  const std::vector<std::string>& lines() const { return lines_; }

  // Called for each line as it is written (the desktop run echoes to stderr).
  void set_echo(std::function<void(std::string_view)> echo) { echo_ = std::move(echo); }

 private:
  void trim_file();

  std::vector<std::string> lines_;
  std::filesystem::path file_;
  std::size_t cap_ = kDefaultFileCap;
  std::size_t file_size_ = 0;
  std::function<void(std::string_view)> echo_;
};

// A diagnostic hook that the game calls where its own developers left tracing in; it writes
// nothing.
inline void debug_hook(std::string_view) {}

}  // namespace dravoline

#pragma once
// The engine log: plain text lines, the most recent of them kept in memory for the scenario
// runner, and appended to a size-capped file in the data folder.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dravoline {

class Log {
 public:
  static constexpr std::size_t kDefaultFileCap = 1 << 20;
  // Memory holds at most this many of the newest lines (and bytes): plenty for what a scenario
  // looks at between two snapshots, and a long play stays the same size.
  static constexpr std::size_t kMemoryLines = 256;
  static constexpr std::size_t kMemoryBytes = 64 << 10;

  Log() = default;
  ~Log();
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  // Appends lines to `file` from now on. When the file grows past `cap` bytes the oldest half
  // of it is dropped (at a line boundary). Only a regular file is written: anything else (a
  // pipe, a device) or a file that cannot be opened leaves the lines on stderr only.
  void attach_file(const std::filesystem::path& file, std::size_t cap = kDefaultFileCap);

  void write(std::string_view line);

  // The newest lines, oldest first (at most kMemoryLines of them).
  const std::deque<std::string>& lines() const { return lines_; }
  // How many lines were written since the start.
  std::uint64_t written() const { return written_; }
  // The lines written after the first `mark` ones that memory still holds; `dropped` (if given)
  // receives how many of them it no longer holds.
  std::vector<std::string> since(std::uint64_t mark, std::uint64_t* dropped = nullptr) const;

  // Called for each line as it is written (the desktop run echoes to stderr).
  void set_echo(std::function<void(std::string_view)> echo) { echo_ = std::move(echo); }

 private:
  void close_file();
  void trim_file();

  std::deque<std::string> lines_;
  std::size_t bytes_ = 0;
  std::uint64_t written_ = 0;
  int fd_ = -1;
  bool stderr_only_ = false;
  std::size_t cap_ = kDefaultFileCap;
  std::size_t file_size_ = 0;
  std::function<void(std::string_view)> echo_;
};

// A diagnostic hook that the game calls where its own developers left tracing in; it writes
// nothing.
inline void debug_hook(std::string_view) {}

}  // namespace dravoline

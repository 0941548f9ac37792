#include "platform/core/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace dravoline {

namespace {

bool write_all(int fd, const char* data, std::size_t n) {
  while (n > 0) {
    const ssize_t put = ::write(fd, data, n);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    data += put;
    n -= static_cast<std::size_t>(put);
  }
  return true;
}

void to_stderr(std::string_view text) {
  std::string line(text);
  line += '\n';
  write_all(STDERR_FILENO, line.data(), line.size());
}

}  // namespace

Log::~Log() {
  close_file();
}

void Log::close_file() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void Log::attach_file(const std::filesystem::path& file, std::size_t cap) {
  close_file();
  stderr_only_ = false;
  cap_ = cap;
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  // Non-blocking, so a pipe put where the log should be cannot hold the game at its first line;
  // a regular file never blocks anyway.
  const int fd =
      ::open(file.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  struct stat st {};
  std::string why;
  if (fd < 0)
    why = std::strerror(errno);
  else if (::fstat(fd, &st) != 0)
    why = std::strerror(errno);
  else if (!S_ISREG(st.st_mode))
    why = "not a regular file";
  if (!why.empty()) {
    if (fd >= 0) ::close(fd);
    stderr_only_ = true;
    to_stderr("log: " + file.string() + ": " + why + "; logging to stderr only");
    return;
  }
  fd_ = fd;
  file_size_ = static_cast<std::size_t>(st.st_size);
  // A file from an earlier run may be far over a smaller cap.
  if (file_size_ > cap_) trim_file();
}

void Log::write(std::string_view line) {
  lines_.emplace_back(line);
  bytes_ += line.size();
  ++written_;
  while (!lines_.empty() && (lines_.size() > kMemoryLines || bytes_ > kMemoryBytes)) {
    bytes_ -= lines_.front().size();
    lines_.pop_front();
  }
  if (echo_) echo_(line);
  if (stderr_only_) to_stderr(line);
  if (fd_ < 0) return;
  std::string text(line);
  text += '\n';
  if (!write_all(fd_, text.data(), text.size())) return;
  file_size_ += text.size();
  if (file_size_ > cap_) trim_file();
}

std::vector<std::string> Log::since(std::uint64_t mark, std::uint64_t* dropped) const {
  const std::uint64_t first_kept = written_ - lines_.size();
  const std::uint64_t from = std::max(mark, first_kept);
  if (dropped) *dropped = from - std::min(mark, from);
  if (from >= written_) return {};
  return {lines_.begin() + static_cast<std::ptrdiff_t>(from - first_kept), lines_.end()};
}

// Keeps the newest half of the cap, from the first line that starts in it. Only that tail is
// read, so a log of any size (even a sparse one of gigabytes) costs half the cap of memory.
void Log::trim_file() {
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return;
  const auto size = static_cast<std::uint64_t>(st.st_size);
  const std::uint64_t keep = std::min<std::uint64_t>(cap_ / 2, size);
  // One byte more, to see whether the tail starts right after a line's end.
  const std::uint64_t start = size - keep > 0 ? size - keep - 1 : 0;
  std::string tail(static_cast<std::size_t>(size - start), '\0');
  std::size_t got = 0;
  while (got < tail.size()) {
    const ssize_t n =
        ::pread(fd_, tail.data() + got, tail.size() - got, static_cast<off_t>(start + got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  tail.resize(got);
  const std::size_t nl = start == 0 ? std::string::npos : tail.find('\n');
  std::string_view kept(tail);
  if (start > 0) kept = nl == std::string::npos ? std::string_view() : kept.substr(nl + 1);
  // The file keeps its identity (a link to it stays a link); appends go to the new end.
  if (::ftruncate(fd_, 0) != 0) return;
  file_size_ = write_all(fd_, kept.data(), kept.size()) ? kept.size() : 0;
}

}  // namespace dravoline

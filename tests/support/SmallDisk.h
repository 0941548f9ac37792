#pragma once
// A real small disk: a tmpfs of a given size mounted on a fresh folder, which a test can fill to
// the last byte or turn read-only. Mounting needs root; without it `skip_reason()` says why and
// the test skips.

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace dravoline::test {

class SmallDisk {
 public:
  explicit SmallDisk(std::size_t bytes) {
    const std::string opts = "size=" + std::to_string(bytes);
    if (::geteuid() != 0) {
      skip_ = "mounting a small tmpfs needs root";
    } else if (::mount("tmpfs", dir_.path().c_str(), "tmpfs", 0, opts.c_str()) != 0) {
      skip_ = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
    } else {
      mounted_ = true;
    }
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(dir_.path().c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  const std::string& skip_reason() const { return skip_; }
  const std::filesystem::path& path() const { return dir_.path(); }
  std::filesystem::path operator/(const std::string& name) const { return dir_ / name; }

  // Writes a filler file until the disk has no byte left.
  void fill() {
    const int fd = ::open((dir_ / "filler").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0) return;
    const std::vector<char> block(4096, 'f');
    for (std::size_t n = block.size(); n > 0;) {
      const ssize_t put = ::write(fd, block.data(), n);
      if (put > 0) continue;
      if (put < 0 && errno != ENOSPC) break;
      n /= 2;  // the last partial block
    }
    ::close(fd);
  }
  void make_room() { std::filesystem::remove(dir_ / "filler"); }

  bool set_read_only(bool ro) {
    const unsigned long flags = MS_REMOUNT | (ro ? MS_RDONLY : 0);
    return ::mount("tmpfs", dir_.path().c_str(), "tmpfs", flags, nullptr) == 0;
  }

 private:
  TempDir dir_;
  std::string skip_;
  bool mounted_ = false;
};

}  // namespace dravoline::test

/*
 * Holds a folder for one object's lifetime and moves whole files in and out as byte strings, so
 * tests can compare or damage stored data exactly.
 */
#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it afterwards.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace dravoline::test {

class TempDir {
 public:
  TempDir() {
    std::random_device rd;
    for (;;) {
      path_ = std::filesystem::temp_directory_path() /
              ("dravoline-store-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
      // False means the name already exists, so another is drawn; other failures throw and end the
      // loop.
      if (std::filesystem::create_directory(path_)) break;
    }
  }
  ~TempDir() {
    // With an error code, a failed removal can't throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  // A copy would delete the folder while the other still uses it.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

inline std::string read_file(const std::filesystem::path& p) {
  // A file that can't be opened yields an empty string, just like an empty file.
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void write_file(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

}  // namespace dravoline::test

#include "platform/core/Log.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace dravoline {

void Log::attach_file(const std::filesystem::path& file, std::size_t cap) {
  file_ = file;
  cap_ = cap;
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  auto size = std::filesystem::file_size(file, ec);
  file_size_ = ec ? 0 : static_cast<std::size_t>(size);
  // A file from an earlier run may be far over a smaller cap.
  while (file_size_ > cap_) trim_file();
}

void Log::write(std::string_view line) {
  lines_.emplace_back(line);
  if (echo_) echo_(line);
  if (file_.empty()) return;
  {
    std::ofstream out(file_, std::ios::app | std::ios::binary);
    if (!out) return;
    out << line << '\n';
  }
  file_size_ += line.size() + 1;
  if (file_size_ > cap_) trim_file();
}

void Log::trim_file() {
  std::ifstream in(file_, std::ios::binary);
  std::stringstream buf;
  buf << in.rdbuf();
  in.close();
  std::string text = buf.str();
  std::size_t cut = text.size() / 2;
  std::size_t nl = text.find('\n', cut);
  std::string kept = nl == std::string::npos ? std::string() : text.substr(nl + 1);
  std::ofstream out(file_, std::ios::trunc | std::ios::binary);
  out << kept;
  file_size_ = kept.size();
}

}  // namespace dravoline

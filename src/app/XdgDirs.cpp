/*
 * Finds the pictures folder by trying sources in order, each returning nullopt to pass control to
 * the next. Environment values all go through xdg_absolute, so HOME too counts only when absolute.
 * Only the ~/Pictures guess is checked for existence; configured paths are returned as they stand.
 */
#include "app/XdgDirs.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

namespace dravoline {

namespace {

std::optional<std::filesystem::path> home() {
  return xdg_absolute("HOME");
}

// XDG_PICTURES_DIR="$HOME/Pictures" as xdg-user-dirs writes it: an absolute path or one under
// $HOME, in double quotes.
std::optional<std::filesystem::path> user_dirs_pictures() {
  std::filesystem::path config;
  if (auto c = xdg_absolute("XDG_CONFIG_HOME"))
    config = *c;
  else if (auto h = home())
    config = *h / ".config";
  else
    return std::nullopt;
  // If the file can't be opened, the first getline fails and the result is nullopt.
  std::ifstream in(config / "user-dirs.dirs");
  std::string line;
  const std::string key = "XDG_PICTURES_DIR=";
  while (std::getline(in, line)) {
    if (!line.starts_with(key)) continue;
    std::string v = line.substr(key.size());
    // The first line with the key decides: a malformed value ends the search, even if a later line
    // is good.
    if (v.size() < 2 || v.front() != '"' || v.back() != '"') return std::nullopt;
    v = v.substr(1, v.size() - 2);
    if (v.starts_with("$HOME")) {
      const auto h = home();
      if (!h) return std::nullopt;
      const std::string rest = v.substr(5);
      // Rejects a longer variable name, such as $HOMES/x, where rest is "S/x".
      if (!rest.empty() && rest.front() != '/') return std::nullopt;
      // The leading slash is dropped because path's / operator would let an absolute right side
      // replace the home folder.
      return rest.size() > 1 ? *h / rest.substr(1) : *h;
    }
    if (v.empty() || v.front() != '/') return std::nullopt;
    return std::filesystem::path(v);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::filesystem::path> xdg_absolute(const char* name) {
  const char* v = std::getenv(name);
  if (!v || !*v) return std::nullopt;
  std::filesystem::path p(v);
  if (!p.is_absolute()) return std::nullopt;
  return p;
}

std::filesystem::path pictures_dir(const std::filesystem::path& fallback) {
  std::error_code ec;
  if (auto p = xdg_absolute("XDG_PICTURES_DIR")) return *p;
  if (auto p = user_dirs_pictures()) return *p;
  if (auto h = home(); h && std::filesystem::is_directory(*h / "Pictures", ec))
    return *h / "Pictures";
  return fallback;
}

}  // namespace dravoline

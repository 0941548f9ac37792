#include "promo/BannerCacheName.h"

#include <charconv>
#include <cstdint>
#include <cstdio>

namespace dravoline::promo {

namespace {

constexpr std::size_t kMaxName = 120;

bool safe_char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '_' || c == '-';
}

// With no slash among the allowed characters and no leading dot, a name can't be a path, "." or
// "..".
bool safe_name(std::string_view name) {
  if (name.empty() || name.size() > kMaxName || name.front() == '.') return false;
  for (char c : name)
    if (!safe_char(c)) return false;
  return true;
}

bool white(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// A decimal int with optional white space around and an optional sign; 0 when it is not one.
int parse_stamp(std::string_view s) {
  while (!s.empty() && white(s.front())) s.remove_prefix(1);
  while (!s.empty() && white(s.back())) s.remove_suffix(1);
  // from_chars takes a minus sign but not a plus.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  int v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // Trailing text such as "12ab" and numbers too large for an int both give 0.
  if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return 0;
  return v;
}

// 64-bit FNV-1a of the base address in 16 hex digits: the same on every run and machine (the next
// start must find its file), and two addresses of one feed sharing it is beyond any real chance.
std::string address_hash(std::string_view base) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : base) {
    h ^= c;
    h *= 1099511628211ull;
  }
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}

}  // namespace

ImageAddress split_image_address(std::string_view url) {
  ImageAddress a;
  const auto q = url.find('?');
  a.base = std::string(url.substr(0, q));
  if (q != std::string_view::npos) {
    std::string_view rest = url.substr(q + 1);
    // The stamp ends at a second '?': "a.png?12?x" gives 12.
    a.stamp = parse_stamp(rest.substr(0, rest.find('?')));
  }
  return a;
}

FileParts file_parts(std::string_view base) {
  const auto slash = base.rfind('/');
  std::string_view segment = slash == std::string_view::npos ? base : base.substr(slash + 1);
  const auto dot = segment.rfind('.');
  if (dot == std::string_view::npos) return {std::string(segment), {}};
  // A trailing dot is dropped, so "photo." becomes "photo" with no extension.
  if (dot + 1 == segment.size()) return {std::string(segment.substr(0, dot)), {}};
  return {std::string(segment.substr(0, dot)), std::string(segment.substr(dot))};
}

std::string cache_file_name(std::string_view base, int stamp) {
  // The hash of the whole base address keeps apart two games whose images end in the same file
  // name and carry the same stamp; the file's own name in front keeps the folder readable.
  const FileParts p = file_parts(base);
  const std::string hash = address_hash(base);
  const std::string lead = p.name.empty() ? "vrel" : p.name;  // ".hidden" has no name
  std::string name = lead + "-" + hash + "_" + std::to_string(stamp) + p.extension;
  if (safe_name(name)) return name;
  return "vrel-" + hash + "_" + std::to_string(stamp);
}

bool is_cache_file_name(std::string_view name) {
  if (!safe_name(name)) return false;
  // NAME_STAMP or NAME_STAMP.EXT: some "_" followed by a decimal int, then the end or one
  // extension (a dot and no further dot). The names made now (NAME-HASH_STAMP[.EXT] and
  // vrel-HASH_STAMP) have this form, and so do the files of earlier versions (NAME_STAMP[.EXT],
  // no hash): those are no longer read, and this lets the cleanup remove them after 30 days.
  for (std::size_t u = name.find('_'); u != std::string_view::npos; u = name.find('_', u + 1)) {
    std::size_t p = u + 1;
    if (p < name.size() && name[p] == '-') ++p;
    const std::size_t digits = p;
    while (p < name.size() && name[p] >= '0' && name[p] <= '9') ++p;
    // In "a_b_12.png" the first "_" has no digits after it, so the search moves on to the second.
    if (p == digits) continue;
    if (p == name.size()) return true;
    if (name[p] == '.' && name.find('.', p + 1) == std::string_view::npos) return true;
  }
  return false;
}

}  // namespace dravoline::promo

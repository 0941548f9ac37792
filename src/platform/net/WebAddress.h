#pragma once
// Scheme tests on addresses from outside (feeds, banners): schemes compare without case.

#include <cctype>
#include <string_view>

namespace dravoline::net {

// Whether `url` begins with `prefix` (a lower-case scheme with its separator, "https://"),
// ignoring the case of the address.
inline bool starts_with_scheme(std::string_view url, std::string_view prefix) {
  if (url.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
  return true;
}

// An http or https address, the only ones fetched.
inline bool is_web_address(std::string_view url) {
  return starts_with_scheme(url, "http://") || starts_with_scheme(url, "https://");
}

}  // namespace dravoline::net

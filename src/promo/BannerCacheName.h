#pragma once
// Banner image addresses and their cache files: an address is a base address, then "?" and the
// image stamp; a cache file is named after the base's last segment and the stamp
// ("banner7_415.png"), using only A–Z a–z 0–9 . _ - with no leading dot and a bounded length.
// A name that would break this is a hash of the base address, so no feed can name a file
// outside the cache folder.

#include <string>
#include <string_view>

namespace dravoline::promo {

struct ImageAddress {
  std::string base;
  int stamp = 0;  // 0 without a stamp or when it is not a number
};

ImageAddress split_image_address(std::string_view url);

// "banner7" and ".png" from ".../banner7.png"; the extension is empty when there is none.
struct FileParts {
  std::string name;
  std::string extension;
};
FileParts file_parts(std::string_view base);

std::string cache_file_name(std::string_view base, int stamp);

// Whether a file name has the cache's own form (the cleanup removes nothing else).
bool is_cache_file_name(std::string_view name);

}  // namespace dravoline::promo

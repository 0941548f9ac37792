#pragma once
// Banner image addresses and their cache files: an address is a base address, then "?" and the
// image stamp; a cache file is named after the base's last segment, a hash of the whole base
// address and the stamp ("banner7-0123456789abcdef_415.png"), using only A–Z a–z 0–9 . _ - with
// no leading dot and a bounded length. The hash gives every base address a file of its own, so
// two games' "…/banner.png?7" never share one. A name that would break the form is "vrel-",
// the hash and the stamp, so no feed can name a file outside the cache folder.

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

// Whether a file name has the cache's own form NAME_STAMP[.EXT], which the names made now and
// those of earlier versions (without the hash) share: the cleanup removes nothing else.
bool is_cache_file_name(std::string_view name);

}  // namespace dravoline::promo

#pragma once
// The game's own page in the app store, opened to rate it (garage and play scene).

#include <string>

#include "platform/core/Settings.h"

namespace dravoline::progress {

inline std::string store_page_address(const Settings& settings) {
  return "https://" + settings.get_string("store.host") +
         "/store/apps/details?id=com.Plovix.Dravoline";
}

}  // namespace dravoline::progress

/*
 * Checks an address by its scheme, length and characters before SDL gets to open it. Refusals and
 * failures end up in the log and are not reported to the caller.
 */
#include "desktop/UrlLauncher.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cctype>

#include "platform/core/Log.h"

namespace dravoline {

bool is_openable_url(std::string_view url) {
  if (url.size() > 4096) return false;
  const auto colon = url.find(':');
  if (colon == std::string_view::npos) return false;
  std::string scheme(url.substr(0, colon));
  // Taking unsigned char matters, as tolower is undefined for negative values.
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const std::string_view rest = url.substr(colon + 1);
  const bool web =
      (scheme == "http" || scheme == "https") && rest.starts_with("//") && rest.size() > 2;
  const bool store = scheme == "market" && rest.size() > 2;
  if (!web && !store) return false;
  return std::none_of(url.begin(), url.end(), [](char ch) {
    const auto c = static_cast<unsigned char>(ch);
    return c <= 0x20 || c == 0x7F;
  });
}

void open_url_with_system(const std::string& url, Log& log) {
  if (!is_openable_url(url)) {
    // The refused text is cut to 200 bytes and its control characters replaced, so it cannot break
    // the log line.
    std::string shown = url.substr(0, 200);
    for (char& c : shown)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    log.write("Not opening \"" + shown + "\": only http, https and market addresses are opened");
    return;
  }
  if (SDL_OpenURL(url.c_str()) != 0) log.write("Could not open " + url + ": " + SDL_GetError());
}

}  // namespace dravoline

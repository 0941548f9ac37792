#pragma once
// Hands addresses to the system's browser or store app, without any shell: SDL_OpenURL starts
// the desktop's opener with the address as a single argument. Addresses come partly from remote
// data (banner feeds), so only web and store addresses are opened.

#include <string>
#include <string_view>

namespace dravoline {

class Log;

// http, https and market addresses without spaces or control characters.
bool is_openable_url(std::string_view url);

// Opens the address, or writes to the log why not.
void open_url_with_system(const std::string& url, Log& log);

}  // namespace dravoline

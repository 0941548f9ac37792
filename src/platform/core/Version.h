#pragma once
// The game's version, from the project's (CMake's project(... VERSION)); a generated header
// holds it, so a new version rebuilds only this and its users.

#include <string>

namespace dravoline {

const char* version();  // "0.9.0"

// "Dravoline 0.9.0": what the pause panel and --version show.
std::string version_label();

}  // namespace dravoline

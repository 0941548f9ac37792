/*
 * Hands out the configured version string, bare or after the game's name.
 */
#include "platform/core/Version.h"

#include <dravoline_config.h>

namespace dravoline {

const char* version() {
  return DRAVOLINE_VERSION;
}

std::string version_label() {
  return std::string("Dravoline ") + DRAVOLINE_VERSION;
}

}  // namespace dravoline

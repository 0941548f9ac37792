/*
 * Returns the DRAVOLINE_VERSION macro, which main prints on request.
 */
#include "app/version.h"

namespace dravoline {
const char* version() {
  return DRAVOLINE_VERSION;
}
}  // namespace dravoline

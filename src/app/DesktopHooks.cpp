#include "app/DesktopHooks.h"

namespace dravoline {

// The play scene's pause (canvas_handler's Pause_Resume while its pause panel is closed) is
// connected here once that scene is in the game; until then losing the focus changes nothing.
DesktopHooks desktop_hooks() { return {}; }

}  // namespace dravoline

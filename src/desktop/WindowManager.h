#pragma once
// Whether a window manager looks after the window's full screen state. On X without one (a bare
// Xvfb, a kiosk session) SDL's desktop full screen asks nobody and the window keeps its size, so
// the front end covers the display with a borderless window itself.

#include <SDL2/SDL.h>

namespace dravoline {

// True only on X11 with no EWMH window manager running (no _NET_SUPPORTING_WM_CHECK on the
// root window).
bool x11_without_window_manager(SDL_Window* window);

}  // namespace dravoline

#pragma once

namespace dravoline {

// The screen as the game sees it: its size in pixels, whether it may dim and sleep, and the
// player's display options, which a windowed front end follows.
struct Screen {
  int width = 1280;
  int height = 720;
  float dpi = 96;
  bool never_sleep = false;
  bool fullscreen = false;
  bool vsync = true;
  float render_scale = 0;  // the 3D view's share of the window: 0 automatic, else 0.25…1
};

}  // namespace dravoline

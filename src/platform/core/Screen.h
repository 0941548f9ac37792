#pragma once

namespace dravoline {

// The screen as the game sees it: its size in pixels and whether it may dim and sleep.
struct Screen {
  int width = 1280;
  int height = 720;
  float dpi = 96;
  bool never_sleep = false;
  bool fullscreen = false;
};

}  // namespace dravoline

#pragma once
// Where the window opens: within the usable area of a display, at most 90% of it for a size the
// player has not chosen by resizing, keeping the size's shape, centred; a remembered position
// counts only while it is still on a display (a monitor may have gone since).

#include <optional>
#include <vector>

namespace dravoline {

struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const PixelRect&) const = default;
};

struct WindowRequest {
  int w = 1280, h = 720;  // the wanted size (the game's, the command line's or the remembered)
  bool remembered_size = false;  // the player's own size: may fill the usable area, not 90%
  std::optional<int> x, y;       // a remembered position
};

// `usable` lists the displays' usable bounds, the primary first; empty gives the request as it is.
PixelRect place_window(const std::vector<PixelRect>& usable, const WindowRequest& request);

}  // namespace dravoline

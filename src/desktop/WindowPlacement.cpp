/*
 * Picks a display, shrinks the wanted size to fit it without ever enlarging it, then either keeps
 * the remembered position, pulled inside the display, or centres the window.
 */
#include "desktop/WindowPlacement.h"

#include <algorithm>
#include <cmath>

namespace dravoline {

namespace {

constexpr double kDefaultShare = 0.9;

bool overlaps(const PixelRect& d, int x, int y, int w, int h) {
  // Enough of the window on the display to grab it by its top edge.
  const int ix = std::min(x + w, d.x + d.w) - std::max(x, d.x);
  const int iy = std::min(y + h, d.y + d.h) - std::max(y, d.y);
  // A window smaller than 64 by 32 pixels must overlap in full, or it could never pass.
  return ix >= std::min(w, 64) && iy >= std::min(h, 32) && y >= d.y && y < d.y + d.h;
}

}  // namespace

PixelRect place_window(const std::vector<PixelRect>& usable, const WindowRequest& r) {
  const int want_w = std::max(1, r.w), want_h = std::max(1, r.h);
  if (usable.empty()) return {r.x.value_or(0), r.y.value_or(0), want_w, want_h};

  const PixelRect* display = &usable.front();
  bool keep_position = false;
  if (r.x && r.y)
    for (const PixelRect& d : usable)
      if (overlaps(d, *r.x, *r.y, want_w, want_h)) {
        display = &d;
        keep_position = true;
        break;
      }

  const double share = r.remembered_size ? 1.0 : kDefaultShare;
  // One factor for both sides keeps the shape: 1280x720 on a usable 1366x728 gives min(1, 0.96,
  // 0.91) = 0.91, so 1165x655, centred at 100, 36.
  const double fit = std::min({1.0, share * display->w / want_w, share * display->h / want_h});
  PixelRect out;
  out.w = std::max(1, static_cast<int>(std::lround(want_w * fit)));
  out.h = std::max(1, static_cast<int>(std::lround(want_h * fit)));
  if (keep_position) {
    // The overlap was tested with the wanted size, but the clamp uses the fitted one.
    out.x = std::clamp(*r.x, display->x, display->x + display->w - out.w);
    out.y = std::clamp(*r.y, display->y, display->y + display->h - out.h);
  } else {
    out.x = display->x + (display->w - out.w) / 2;
    out.y = display->y + (display->h - out.h) / 2;
  }
  return out;
}

}  // namespace dravoline

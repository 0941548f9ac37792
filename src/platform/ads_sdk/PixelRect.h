#pragma once
// A rectangle in screen pixels; the origin is the top-left corner and y grows downwards.

namespace dravoline::ads_sdk {

struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  bool contains(int px, int py) const {
    return px >= x && py >= y && px < x + width && py < y + height;
  }
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

}  // namespace dravoline::ads_sdk

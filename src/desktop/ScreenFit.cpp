/*
 * Both mappings take the smaller of the two window-to-reference ratios as their scale, with window
 * sizes below 1 raised to 1 so that it stays above zero.
 */
#include "desktop/ScreenFit.h"

#include <algorithm>

namespace dravoline {

ScreenFit ScreenFit::fit(int window_width, int window_height) {
  ScreenFit f = letterbox(window_width, window_height);
  // A 1024×768 window gives scale 0.8, so the reference screen becomes 1280×960.
  f.width = static_cast<float>(std::max(window_width, 1)) / f.scale;
  f.height = static_cast<float>(std::max(window_height, 1)) / f.scale;
  f.x = 0;
  f.y = 0;
  return f;
}

ScreenFit ScreenFit::letterbox(int window_width, int window_height) {
  const float w = static_cast<float>(std::max(window_width, 1));
  const float h = static_cast<float>(std::max(window_height, 1));
  ScreenFit f;
  f.scale = std::min(w / RectTransform::kReferenceWidth, h / RectTransform::kReferenceHeight);
  f.x = (w - RectTransform::kReferenceWidth * f.scale) * 0.5f;
  f.y = (h - RectTransform::kReferenceHeight * f.scale) * 0.5f;
  return f;
}

}  // namespace dravoline

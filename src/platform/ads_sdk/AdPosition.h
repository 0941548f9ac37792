#pragma once
// Where a banner sits on the screen. A banner created with a pixel position reports `custom`.

namespace dravoline::ads_sdk {

enum class AdPosition {
  top,
  bottom,
  top_left,
  top_right,
  bottom_left,
  bottom_right,
  center,
  custom
};

}  // namespace dravoline::ads_sdk

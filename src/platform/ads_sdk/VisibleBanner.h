#pragma once
// A banner that is on screen now, for the front end to draw.

#include <string>

#include "platform/ads_sdk/AdSize.h"
#include "platform/ads_sdk/PixelRect.h"

namespace dravoline::ads_sdk {

struct VisibleBanner {
  std::string unit_id;
  AdSize size;
  PixelRect rect;
};

}  // namespace dravoline::ads_sdk

#pragma once
// The full-screen ad that is up now, for the front end to draw over the game.

#include <string>

namespace dravoline::ads_sdk {

struct ActiveOverlay {
  enum class Format { interstitial, rewarded_video };

  Format format = Format::interstitial;
  std::string unit_id;
  // Unscaled time at which the ad was shown.
  double opened_at = 0;
  // A rewarded video: when it reaches its end. An interstitial: when it closes by itself in a
  // headless run; infinity when it waits for a person to close it.
  double ends_at = 0;
  // A rewarded video that has played to its end (its reward has been delivered).
  bool watched_to_end = false;
};

}  // namespace dravoline::ads_sdk

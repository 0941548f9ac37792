#pragma once
// The events an ad delivers to the game, the same set for every kind of ad. A kind that never
// has an event leaves its handler uncalled: banners and interstitials are never started or
// rewarded. Each handler runs on the main thread from AdNetwork::pump; an empty one is skipped.
// The defaults let a designated initializer name only the handlers a kind calls.

#include <functional>
#include <string>

namespace dravoline::ads_sdk {

struct AdEvents {
  std::function<void()> on_loaded = nullptr;
  std::function<void(const std::string& message)> on_failed_to_load = nullptr;
  // A full-screen ad came up, or a person clicked a banner.
  std::function<void()> on_opening = nullptr;
  // A rewarded video began to play.
  std::function<void()> on_started = nullptr;
  // A rewarded video played to its end.
  std::function<void(const std::string& type, double amount)> on_rewarded = nullptr;
  std::function<void()> on_closed = nullptr;
  std::function<void()> on_leaving_application = nullptr;
};

}  // namespace dravoline::ads_sdk

#pragma once
// How the ad network stand-in behaves. The game fills this from its settings (ads.load_delay_s,
// ads.fail_loads, ads.show_time_s and the test identifiers); the defaults suit a headless run.

#include <string>

namespace dravoline::ads_sdk {

struct AdsConfig {
  // Seconds of unscaled time from a load call until the load finishes. Negative counts as 0.
  double load_delay_s = 1;
  // Every load fails with "No fill", as when the network has no ad to give.
  bool fail_loads = false;
  // Seconds a full-screen ad stays up in a headless run, and the length of a rewarded video.
  double show_time_s = 5;

  // The identifiers that the network hands out for testing; the game uses them instead of its
  // own when it runs with test ads. The network itself treats them like any other identifier.
  std::string test_app_id = "test-app";
  std::string test_banner_id = "test-banner";
  std::string test_interstitial_id = "test-interstitial";
  std::string test_rewarded_id = "test-rewarded";

  // Headless: full-screen ads close by themselves after show_time_s. Otherwise they stay until a
  // person closes them (AdNetwork::close_overlay).
  bool headless = true;

  // What a rewarded video that is watched to its end grants.
  std::string reward_type = "Reward";
  double reward_amount = 1;
};

}  // namespace dravoline::ads_sdk

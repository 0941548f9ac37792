#pragma once
// The ad network as an engine system: pumped with unscaled time at the start of every frame, so
// ad events reach the game on the main thread and keep coming while the game is paused. The back
// key closes a full-screen ad that is up, as a phone's does, and the game under it sees no input
// at all while the ad covers it.

#include "platform/ads_sdk/AdNetwork.h"
#include "platform/core/Engine.h"

namespace dravoline::ads_sdk {

class AdNetworkSystem : public EngineSystem {
 public:
  AdNetworkSystem(Engine& engine, AdsConfig config)
      : engine_(engine), network_(std::move(config)) {}
  AdNetwork& network() { return network_; }
  void on_frame_begin() override {
    const bool ad_up = network_.active_overlay().has_value();
    network_.pump(engine_.time().unscaled_time());
    if (ad_up && engine_.input().take_key("escape")) network_.close_overlay();
    // While the ad is up only its own controls act: W must not drive, P pause, behind it.
    engine_.input().set_covered(network_.active_overlay().has_value());
  }

  static AdNetwork* of(Engine& engine) {
    auto* s = engine.system<AdNetworkSystem>();
    return s ? &s->network() : nullptr;
  }

 private:
  Engine& engine_;
  AdNetwork network_;
};

}  // namespace dravoline::ads_sdk

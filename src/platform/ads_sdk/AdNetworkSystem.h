#pragma once
// The ad network as an engine system: pumped with unscaled time at the start of every frame, so
// ad events reach the game on the main thread and keep coming while the game is paused.

#include "platform/ads_sdk/AdNetwork.h"
#include "platform/core/Engine.h"

namespace dravoline::ads_sdk {

class AdNetworkSystem : public EngineSystem {
 public:
  AdNetworkSystem(Engine& engine, AdsConfig config)
      : engine_(engine), network_(std::move(config)) {}
  AdNetwork& network() { return network_; }
  void on_frame_begin() override { network_.pump(engine_.time().unscaled_time()); }

  static AdNetwork* of(Engine& engine) {
    auto* s = engine.system<AdNetworkSystem>();
    return s ? &s->network() : nullptr;
  }

 private:
  Engine& engine_;
  AdNetwork network_;
};

}  // namespace dravoline::ads_sdk

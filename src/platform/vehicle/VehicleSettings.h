#pragma once
// The handling mode, one value for every car of an engine, applied in every physics step:
// 0 simulator, 1 racing, 2 semi-arcade, 3 drift, 4 fun, 5 custom (the customization panel's
// values). What each preset sets is listed in VehicleSettings.cpp. It lives on the engine, so
// each game (and each test) starts in drift mode with the drift values as its custom ones.

#include "platform/core/EngineSystem.h"
#include "platform/vehicle/HandlingParams.h"

namespace dravoline {

class Engine;

class VehicleSettings : public EngineSystem {
 public:
  enum Mode : int { simulator = 0, racing = 1, semi_arcade = 2, drift = 3, fun = 4, custom = 5 };

  VehicleSettings();
  // The engine's settings, made on first use.
  static VehicleSettings& of(Engine& engine);

  int handling_mode() const { return mode_; }
  // Out-of-range values are clamped to 0 … 5.
  void set_handling_mode(int mode);

  // The parameters of a mode (mode 5: the custom values), and of the current mode.
  const HandlingParams& params(int mode) const;
  const HandlingParams& current() const { return params(mode_); }

  const HandlingParams& custom_handling() const { return custom_; }
  void set_custom_handling(const HandlingParams& p) { custom_ = p; }

 private:
  int mode_;
  HandlingParams custom_;
};

}  // namespace dravoline

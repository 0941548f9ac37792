#pragma once
// The handling mode, one value for every car in the process, applied in every physics step:
// 0 simulator, 1 racing, 2 semi-arcade, 3 drift, 4 fun, 5 custom (the customization panel's
// values). What each preset sets is listed in VehicleSettings.cpp.

#include "platform/vehicle/HandlingParams.h"

namespace dravoline {

class VehicleSettings {
 public:
  enum Mode : int { simulator = 0, racing = 1, semi_arcade = 2, drift = 3, fun = 4, custom = 5 };

  static int handling_mode();
  // Out-of-range values are clamped to 0 … 5.
  static void set_handling_mode(int mode);

  // The parameters of a mode (mode 5: the custom values), and of the current mode.
  static const HandlingParams& params(int mode);
  static const HandlingParams& current() { return params(handling_mode()); }

  static const HandlingParams& custom_handling();
  static void set_custom_handling(const HandlingParams& p);
};

}  // namespace dravoline

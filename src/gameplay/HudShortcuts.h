#pragma once

#include "platform/core/Component.h"

namespace dravoline {

// Keys for the heads-up display's buttons while it is shown: R resets the car, H switches the
// siren, M shows or hides the minimap.
class HudShortcuts : public Component {
 public:
  void update() override;
};

}  // namespace dravoline

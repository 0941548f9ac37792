/*
 * Stores a callback in the panel that passes its open state to the play link; a non-null link must
 * outlive that callback, and null does nothing.
 */
#include "world/CustomizationHooks.h"

#include "platform/core/GameObject.h"
#include "platform/vehicle/CustomizationPanel.h"
#include "world/PlayLink.h"

namespace dravoline {

void connect_customization_hooks(CustomizationPanel& panel, PlayLink* play) {
  panel.on_state_changed = [play](bool open) {
    if (play) play->customization_shown(open);
  };
}

}  // namespace dravoline

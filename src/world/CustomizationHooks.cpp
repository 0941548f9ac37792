#include "world/CustomizationHooks.h"

#include "gameplay/canvas_handler.h"
#include "platform/core/GameObject.h"
#include "platform/vehicle/CustomizationPanel.h"

namespace dravoline {

void connect_customization_hooks(CustomizationPanel& panel) {
  panel.on_state_changed = [](bool open) {
    canvas_handler* play = canvas_handler::instance;
    if (!play) return;
    if (open)
      play->MinimapHide();
    else
      play->minimap->set_active(true);
  };
}

}  // namespace dravoline

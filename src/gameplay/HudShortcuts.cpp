#include "gameplay/HudShortcuts.h"

#include "gameplay/canvas_handler.h"
#include "platform/core/Engine.h"

namespace dravoline {

void HudShortcuts::update() {
  canvas_handler* play = canvas_handler::instance;
  if (!play || !play->GamePlay->active_in_hierarchy()) return;
  const Input& in = input();
  if (in.key_down("r")) play->ResetCar();
  if (in.key_down("h")) play->PoliceSiren();
  if (in.key_down("m")) {
    if (play->minimap->active_self())
      play->MinimapHide();
    else
      play->MinimapShow();
  }
}

}  // namespace dravoline

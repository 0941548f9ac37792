#include "gameplay/HudShortcuts.h"

#include "gameplay/canvas_handler.h"
#include "platform/core/Engine.h"

namespace dravoline {

void HudShortcuts::update() {
  canvas_handler* play = canvas_handler::instance;
  if (!play) return;
  const Input& in = input();
  // P pauses from the driving display and resumes from the pause panel; other panels keep it.
  if (in.key_down("p") && !play->Quit_Panel->active_self()) {
    if (play->Pause_Panel->active_self() ||
        (play->GamePlay->active_in_hierarchy() && !play->StartDummyLoading->active_self())) {
      play->Pause_Resume();
      return;
    }
  }
  if (!play->GamePlay->active_in_hierarchy()) return;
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

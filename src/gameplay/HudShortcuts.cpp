#include "gameplay/HudShortcuts.h"

#include "gameplay/canvas_handler.h"
#include "platform/core/Engine.h"

namespace dravoline {

void HudShortcuts::update() {
  canvas_handler* play = canvas_handler::instance;
  if (!play) return;
  const Input& in = input();
  const PlayState& state = play->state();
  // P pauses from the driving display and resumes from the pause panel; other panels keep it.
  if (in.key_down("p") && (state.overlay == PlayOverlay::paused || state.pausable())) {
    play->Pause_Resume();
    return;
  }
  if (!state.driving_display()) return;
  if (in.key_down("r")) play->ResetCar();
  if (in.key_down("h")) play->PoliceSiren();
  if (in.key_down("m")) {
    if (play->minimap_shown())
      play->MinimapHide();
    else
      play->MinimapShow();
  }
}

}  // namespace dravoline

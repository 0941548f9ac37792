#include "app/DesktopHooks.h"

#include "gameplay/canvas_handler.h"
#include "platform/core/Engine.h"
#include "progress/SceneNames.h"

namespace dravoline {

DesktopHooks desktop_hooks() {
  DesktopHooks h;
  // As a phone game going to the background: the city pauses where a player could pause it
  // (once; a second loss of focus must not resume it), the garage is left as it is.
  h.focus_lost = [](Engine& e) {
    canvas_handler* play = canvas_handler::instance;
    if (e.scene_name() != progress::kGamePlayScene || !play) return;
    if (play->state().pausable()) play->Pause_Resume();
  };
  h.still = [](Engine& e) {
    const canvas_handler* play = canvas_handler::instance;
    return e.scene_name() == progress::kGamePlayScene && play && play->state().clock_stopped();
  };
  h.driving = [](Engine& e) {
    const canvas_handler* play = canvas_handler::instance;
    if (e.scene_name() != progress::kGamePlayScene || !play) return false;
    const PlayState& s = play->state();
    return s.driving_display() && !s.panel_up() && s.overlay == PlayOverlay::none;
  };
  return h;
}

}  // namespace dravoline

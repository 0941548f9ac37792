#include "app/SaveNotice.h"

#include "platform/core/Engine.h"
#include "platform/store/PrefsStore.h"
#include "scenes/UiBuilder.h"

namespace dravoline {

void SaveNotice::update() {
  if (shown_ || !engine_.has_prefs()) return;
  const std::string& why = engine_.prefs().unsaved_reason();
  if (why.empty()) return;
  shown_ = true;
  err_ << "dravoline: " << kText << ": " << why << "\n";
  // Above every canvas of the game, on a kept object, so a scene change does not take it away.
  GameObject& canvas = ui_canvas(engine_, "SaveNotice", 1000);
  engine_.dont_destroy_on_load(canvas);
  GameObject& panel =
      ui_panel(canvas, "panel", {{0.5f, 0}, {0, 8}, {520, 40}, {0.5f, 0}}, ui_colors::kDanger);
  ui_text(panel, "text", kText, {{0.5f, 0.5f}, {0, 0}, {500, 36}}, 24);
}

}  // namespace dravoline

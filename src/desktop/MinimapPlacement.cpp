#include "desktop/MinimapPlacement.h"

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace dravoline {

std::optional<Rect> minimap_rect(const Engine& engine, const ScreenFit& fit) {
  const GameObject* map = engine.find("minimap");
  if (!map) return std::nullopt;
  Rect ref = kDefaultMinimapRect;
  if (const GameObject* holder = map->child(1)) {
    if (!holder->active_in_hierarchy()) return std::nullopt;
    if (const auto* canvas = holder->get_component<Canvas>(); canvas && !canvas->enabled())
      return std::nullopt;
    // A stretched rect is the whole screen, which is no placement for a map.
    if (const auto* rt = holder->get_component<RectTransform>(); rt && !rt->stretch)
      ref = rt->reference_rect(fit.screen());
  }
  return fit.to_window(ref);
}

}  // namespace dravoline

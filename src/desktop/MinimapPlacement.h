#pragma once
// Where the minimap is drawn: into the rect of the second child of the active object named
// "minimap" (the child that carries the map's own canvas), or a top-right corner when that
// child has no placement of its own. Nothing while the minimap, that child or its canvas is off.

#include <optional>

#include "desktop/ScreenFit.h"

namespace dravoline {

class Engine;

inline constexpr Rect kDefaultMinimapRect{1280 - 20 - 240, 20, 240, 240};  // reference pixels

std::optional<Rect> minimap_rect(const Engine& engine, const ScreenFit& fit);

}  // namespace dravoline

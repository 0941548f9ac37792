#pragma once
// What the windowed run asks of the game beyond the engine. Filled in by DesktopHooks.cpp,
// which knows the game's classes; an empty hook does nothing.

#include <functional>

namespace dravoline {

class Engine;

struct DesktopHooks {
  // The window lost the focus: a phone game would go to the background here.
  std::function<void(Engine&)> focus_lost;
  // The game shows a still picture (the city's pause or quit panel): frames may slow down.
  std::function<bool(Engine&)> still;
  // The player drives, with no panel over the city: the mouse cursor may hide.
  std::function<bool(Engine&)> driving;
};

DesktopHooks desktop_hooks();

}  // namespace dravoline

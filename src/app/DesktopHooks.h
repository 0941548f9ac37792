#pragma once
// What the windowed run asks of the game beyond the engine. Filled in by DesktopHooks.cpp,
// which knows the game's classes; an empty hook does nothing.

#include <functional>

namespace dravoline {

class Engine;

struct DesktopHooks {
  // The window lost the focus: a phone game would go to the background here.
  std::function<void(Engine&)> focus_lost;
};

DesktopHooks desktop_hooks();

}  // namespace dravoline

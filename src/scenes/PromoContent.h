#pragma once
// The cross-promotion content of a scene: the banner manager, set up from the settings, and
// banner views (a raw image with a button) named so that a scenario can press them.

#include <string>

#include "scenes/UiBuilder.h"

namespace dravoline {

class Engine;
class GameObject;
class Vrel_Handler;

// The game's own package name keeps its own banner out of the main set.
inline constexpr const char* kOwnBundleId = "com.Plovix.Dravoline";

void build_vrel_manager(Engine& engine);
Vrel_Handler& banner_view(GameObject& parent, const std::string& name, const Place& place,
                          int banner_id, bool backscreen);
// Three backscreen views in a row under a panel: Vrel_Handler0 … Vrel_Handler2.
void backscreen_views_below(GameObject& panel);

}  // namespace dravoline

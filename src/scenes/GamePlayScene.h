#pragma once

namespace dravoline {

class Engine;

// The play scene: the city, the player's car, the heads-up display and the missions.
void build_gameplay_scene(Engine& engine);

}  // namespace dravoline

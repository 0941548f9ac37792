#pragma once

namespace dravoline {

class Engine;

// The garage: the car stand with the ten cars, the orbiting camera rig with the menu controller,
// the ad service, the menu music and the menu's panels.
void build_garage_scene(Engine& engine);

}  // namespace dravoline

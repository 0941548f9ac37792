#pragma once
// What the scenario runner asks of the game beyond the engine: the player's car, the mission
// flags and the handling mode. Filled in by GameHooks.cpp, which knows the game's classes.

#include <functional>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/core/Math.h"

namespace dravoline {

class CarController;
class Engine;

struct CarState {
  Vec3 position{0, 0, 0};
  float yaw = 0;
  float speed_kmh = 0;
  bool engine_running = false;
  float throttle = 0;
};

struct DriveInput {
  float throttle = 0, steer = 0, brake = 0, handbrake = 0;
};

struct ScenarioHooks {
  // The player's car, or nothing where there is none.
  std::function<std::optional<CarState>(Engine&)> car;
  // Hold this driving input on the player's car; false where there is no car.
  std::function<bool(Engine&, const DriveInput&)> drive;
  // Put the player's car at a point with a yaw, at rest; false where there is no car.
  std::function<bool(Engine&, const Vec3&, float yaw)> teleport;
  // The mission flags as JSON, or null outside the play scene.
  std::function<nlohmann::json(Engine&)> mission;
  std::function<int(Engine&)> handling_mode;
  // The player's car controller, for the scripted drivers; null where there is none.
  std::function<CarController*(Engine&)> player;
};

// The hooks for this build of the game.
ScenarioHooks game_hooks();

}  // namespace dravoline

#pragma once

namespace dravoline {

class Engine;

// Registers every scene of the game with the engine.
void register_game_scenes(Engine& engine);

inline constexpr const char* kGarageScene = "Garage";
inline constexpr const char* kGamePlayScene = "GamePlay";

}  // namespace dravoline

#pragma once

namespace dravoline {

class Engine;

// Registers every scene of the game with the engine.
void register_game_scenes(Engine& engine);

}  // namespace dravoline

/*
 * Pairs the garage and play scene names with their builder functions, which are handed to the
 * engine here, not called.
 */
#include "scenes/GameScenes.h"

#include "platform/core/Engine.h"
#include "progress/SceneNames.h"
#include "scenes/GamePlayScene.h"
#include "scenes/GarageScene.h"

namespace dravoline {

void register_game_scenes(Engine& engine) {
  engine.register_scene(std::string(progress::kGarageScene), build_garage_scene);
  engine.register_scene(std::string(progress::kGamePlayScene), build_gameplay_scene);
}

}  // namespace dravoline

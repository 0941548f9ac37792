/*
 * Pairs the garage and play scene names with their builder functions, which are passed uncalled to
 * the engine.
 */
#include "scenes/GameScenes.h"

#include "platform/core/Engine.h"
#include "scenes/GamePlayScene.h"
#include "scenes/GarageScene.h"

namespace dravoline {

void register_game_scenes(Engine& engine) {
  engine.register_scene(kGarageScene, build_garage_scene);
  engine.register_scene(kGamePlayScene, build_gameplay_scene);
}

}  // namespace dravoline

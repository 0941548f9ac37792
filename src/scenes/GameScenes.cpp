#include "scenes/GameScenes.h"

#include "platform/core/Engine.h"

namespace dravoline {

void register_game_scenes(Engine& /*engine*/) {}

}  // namespace dravoline

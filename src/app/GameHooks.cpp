#include "app/ScenarioHooks.h"

namespace dravoline {

// The player's car and the mission flags arrive with the play scene; until then the runner
// reports that there is no car and no mission.
ScenarioHooks game_hooks() {
  ScenarioHooks h;
  h.car = [](Engine&) -> std::optional<CarState> { return std::nullopt; };
  h.drive = [](Engine&, const DriveInput&) { return false; };
  h.teleport = [](Engine&, const Vec3&, float) { return false; };
  h.mission = [](Engine&) { return nlohmann::json(nullptr); };
  h.handling_mode = [](Engine&) { return 3; };
  return h;
}

}  // namespace dravoline

#include "missions/mission_assign.h"

#include <array>

#include "missions/MissionHost.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/store/PrefsStore.h"
#include "platform/vehicle/CarController.h"
#include "progress/PrefKeys.h"
#include "progress/Tags.h"

namespace dravoline {

void mission_assign::on_trigger_enter(Collider& other) {
  if (!enabled() || !other.object().compare_tag(progress::kPlayerColliderTag)) return;
  // One mission at a time: while one runs, its result is up, or another zone's panel is on its
  // way, this zone stays quiet; so does a zone whose number the play scene has no mission for.
  if (!host || !host->claim_mission_panel(mission_Assign_no)) return;
  host->play_cue(MissionHost::Cue::assigned);
  if (auto* car = other.object().root().get_component<CarController>()) car->engine_stop();
  invoke<&mission_assign::Active_Panel>(2.0);
}

void mission_assign::Active_Panel() {
  if (!host) return;
  host->open_mission_panel(mission_Assign_no);
  Star_Got();
}

void mission_assign::Star_Got() {
  if (!host || mission_Assign_no < 0 || mission_Assign_no > 19) return;
  host->show_panel_stars(engine().prefs().get_int(progress::star_key(mission_Assign_no),
                                                  progress::kStarNeverCompleted));
}

std::span<const Operation> mission_assign::operations() const {
  static constexpr std::array ops{
      op<&mission_assign::Active_Panel>("Active_Panel"),
      op<&mission_assign::Star_Got>("Star_Got"),
  };
  return ops;
}

}  // namespace dravoline

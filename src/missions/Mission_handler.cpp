#include "missions/Mission_handler.h"

#include <array>

#include "missions/MissionHost.h"
#include "missions/Timer.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/FollowCamera.h"
#include "progress/Tags.h"

namespace dravoline {

int Mission_handler::stars_for(int seconds_left) {
  if (seconds_left >= 21) return 3;
  if (seconds_left >= 16) return 2;
  // Exactly 15 s left falls in the lowest band: a won mission always earns a star.
  return 1;
}

void Mission_handler::on_create() {
  if (host) camera = host->camera();
  // The clock of this destination's own environment, else the one running in the scene.
  timer = object().root().get_component_in_children<Timer>();
  if (!timer) timer = engine().find_object_of_type<Timer>();
}

void Mission_handler::on_enable() {
  if (mission_no != 1 && host) host->reset_mission_drift_points();
  stars = 0;
  reached_ = false;
}

void Mission_handler::Stars_Got() {
  stars = stars_for(timer ? timer->CountDown : 0);
}

void Mission_handler::on_trigger_enter(Collider& other) {
  if (!is_active_and_enabled() || !other.object().compare_tag(progress::kPlayerColliderTag)) return;
  // Judged once, and only while the mission runs (a failed run's destination stays quiet).
  if (reached_ || !host || !host->mission_running()) return;
  reached_ = true;
  if (mission_no != 1) {
    if (host->mission_drift_points() >= TargtDriftAmount) {
      host->play_cue(MissionHost::Cue::complete);
      Stars_Got();
      invoke<&Mission_handler::m_Comp>(1.0);
      host->mark_mission_won();
    } else {
      host->play_cue(MissionHost::Cue::failed);
      invoke<&Mission_handler::M_Fail>(1.0);
    }
  }
  if (!camera) camera = host->camera();
  if (camera)
    if (auto* follow = camera->get_component<FollowCamera>()) follow->set_enabled(false);
  if (auto* car = other.object().root().get_component<CarController>()) {
    car->engine_running = false;
    car->throttle_input = 0;
  }
}

void Mission_handler::m_Comp() {
  if (host) host->complete_mission(stars);
}

void Mission_handler::M_Fail() {
  if (host) host->fail_mission(MissionHost::FailReason::short_of_target);
}

std::span<const Operation> Mission_handler::operations() const {
  static constexpr std::array ops{
      op<&Mission_handler::Stars_Got>("Stars_Got"),
      op<&Mission_handler::m_Comp>("m_Comp"),
      op<&Mission_handler::M_Fail>("M_Fail"),
  };
  return ops;
}

}  // namespace dravoline

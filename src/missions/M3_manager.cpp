#include "missions/M3_manager.h"

#include <array>

#include "missions/DisplayText.h"
#include "missions/MissionHost.h"
#include "missions/Mission_handler.h"
#include "missions/Timer.h"
#include "missions/gift.h"
#include "platform/core/Engine.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/FollowCamera.h"
#include "platform/vehicle/VehicleSettings.h"
#include "progress/Texts.h"

namespace dravoline {

void M3_manager::on_create() {
  if (host) max_dist_text = host->progress_display();
}

void M3_manager::start() {
  if (host) {
    Player = host->player_car();
    MainCamera = host->camera();
  }
}

void M3_manager::on_enable() {
  if (max_dist_text) max_dist_text->set_active(true);
  gift_collected = 0;
  // The display is shared: what the last mission left on it is no count of this run's.
  set_display_text(max_dist_text, 0, "0");
  set_display_text(max_dist_text, 1, progress::text("play.gift_label"));
  timer = object().root().get_component_in_children<Timer>();
  if (!timer) timer = engine().find_object_of_type<Timer>();
  // The player's car (never an opponent's) goes into the fun handling for the run.
  if (host) Player = host->player_car();
  mode_before_ = VehicleSettings::of(engine()).handling_mode();
  if (Player) Player->call("FunPlay");
  // Every gift of the route is there again for a new run.
  std::vector<gift*> gifts;
  object().root().get_components_in_children(gifts);
  for (gift* g : gifts) g->object().set_active(true);
  if (host) host->show_arrow(true);
}

void M3_manager::on_disable() {
  if (max_dist_text && max_dist_text->active_self()) max_dist_text->set_active(false);
  // Back to the handling the player drove in before the mission.
  if (mode_before_ >= 0) VehicleSettings::of(engine()).set_handling_mode(mode_before_);
  mode_before_ = -1;
  if (host) host->show_arrow(false);
}

void M3_manager::Gift_counter() {
  if (host) host->play_cue(MissionHost::Cue::beep);
  ++gift_collected;
  set_display_text(max_dist_text, 0, std::to_string(gift_collected));
  if (host) host->find_arrow_target();
  if (gift_collected == kGifts) MC();
}

void M3_manager::MC() {
  if (host) host->mark_mission_won();
  if (MainCamera)
    if (auto* follow = MainCamera->get_component<FollowCamera>()) follow->set_enabled(false);
  if (Player)
    if (auto* car = Player->root().get_component<CarController>()) {
      car->throttle_input = 0;
      car->engine_running = false;
    }
  if (host) host->play_cue(MissionHost::Cue::complete);
  Stars_Got();
  invoke<&M3_manager::m_Comp>(1.0);
}

void M3_manager::Stars_Got() {
  stars = Mission_handler::stars_for(timer ? timer->CountDown : 0);
}

void M3_manager::m_Comp() {
  if (host) host->complete_mission(stars);
}

std::span<const Operation> M3_manager::operations() const {
  static constexpr std::array ops{
      op<&M3_manager::Gift_counter>("Gift_counter"),
      op<&M3_manager::MC>("MC"),
      op<&M3_manager::Stars_Got>("Stars_Got"),
      op<&M3_manager::m_Comp>("m_Comp"),
  };
  return ops;
}

}  // namespace dravoline

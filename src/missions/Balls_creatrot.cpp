#include "missions/Balls_creatrot.h"

#include <array>

#include "missions/DisplayText.h"
#include "missions/MissionHost.h"
#include "missions/Mission_handler.h"
#include "missions/Timer.h"
#include "missions/cash.h"
#include "platform/core/Engine.h"
#include "platform/core/Template.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/CarController.h"
#include "progress/Texts.h"

namespace dravoline {

// Shared by all instances and not reset by creating one, so on_enable has to zero it before the
// first box is placed.
int Balls_creatrot::checkPoint_counter = 0;

void Balls_creatrot::on_create() {
  if (host) CPCounter = host->progress_display();
}

void Balls_creatrot::on_enable() {
  checkPoint_counter = 0;
  // Seeded by the frame the run starts on: a headless run repeats, a player's runs differ.
  rng_.seed(static_cast<unsigned>(engine().time().frame_count()));
  // Boxes left from a run that was failed or abandoned would each count again.
  for (GameObject* child : std::vector<GameObject*>(object().children()))
    if (child->get_component<cash>()) engine().destroy(*child);
  checkpoint = nullptr;
  timer = object().get_component_in_children<Timer>();
  if (!timer) timer = engine().find_object_of_type<Timer>();
  Creat_checkpoint();
  if (CPCounter) CPCounter->set_active(true);
  stars = 0;
  if (host) host->show_arrow(true);
}

void Balls_creatrot::on_disable() {
  if (CPCounter && CPCounter->active_self()) CPCounter->set_active(false);
  if (host) host->show_arrow(false);
}

void Balls_creatrot::Creat_checkpoint() {
  if (checkPoint_counter < kBoxes) {
    if (!Ball) return;
    std::uniform_real_distribution<float> x(kMinX, kMaxX), z(kMinZ, kMaxZ);
    // Not under the car that has just taken the last one: the next box is one to drive to.
    const GameObject* car = host ? host->player_car() : nullptr;
    float bx = 0, bz = 0;
    for (int tries = 0; tries < 20; ++tries) {
      bx = x(rng_);
      bz = z(rng_);
      const Vec3 at = object().transform_point({bx, kHeight, bz});
      if (!car || glm::length(Vec2{at.x - car->position().x, at.z - car->position().z}) > 12) break;
    }
    GameObject& box = engine().instantiate(*Ball, {0, 0, 0}, quat_from_euler({-90, 0, 0}));
    checkpoint = &box;
    box.set_parent(&object(), true);
    box.set_local_position({bx, kHeight, bz});
    set_display_text(CPCounter, 1, progress::text("play.chase_box_label"));
    set_display_text(CPCounter, 0, std::to_string(checkPoint_counter));
    Find_target_for_arrow();
  } else if (checkPoint_counter == kBoxes) {
    // Won now: the clock must not fail the mission in the second before the report.
    if (host) host->mark_mission_won();
    m_Comp();
    if (host)
      if (CarController* car = host->player_controller()) car->engine_stop();
  }
}

void Balls_creatrot::Stars_for_M16() {
  stars = Mission_handler::stars_for(timer ? timer->CountDown : 0);
}

void Balls_creatrot::m_Comp() {
  Stars_for_M16();
  if (host) host->play_cue(MissionHost::Cue::complete);
  invoke<&Balls_creatrot::Later>(1.0);
}

void Balls_creatrot::Later() {
  if (host) host->complete_mission(stars);
}

void Balls_creatrot::Pickup_Clip_play() {
  if (host) host->play_cue(MissionHost::Cue::beep);
}

void Balls_creatrot::Find_target_for_arrow() {
  if (host) host->find_arrow_target();
}

// Later must stay listed under this exact name, as m_Comp invokes it by string.
std::span<const Operation> Balls_creatrot::operations() const {
  static constexpr std::array ops{
      op<&Balls_creatrot::Creat_checkpoint>("Creat_checkpoint"),
      op<&Balls_creatrot::m_Comp>("m_Comp"),
      op<&Balls_creatrot::Later>("Later"),
      op<&Balls_creatrot::Stars_for_M16>("Stars_for_M16"),
      op<&Balls_creatrot::Pickup_Clip_play>("Pickup_Clip_play"),
      op<&Balls_creatrot::Find_target_for_arrow>("Find_target_for_arrow"),
  };
  return ops;
}

}  // namespace dravoline

#include "missions/Distance_calculator.h"

#include <cmath>
#include <cstdio>

#include "missions/DisplayText.h"
#include "missions/MissionHost.h"
#include "missions/Timer.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/VehicleSettings.h"
#include "progress/Tags.h"
#include "progress/Texts.h"

namespace dravoline {

// One value shared by all instances that survives a run, so on_enable has to set it back to 0.
float Distance_calculator::max_distance = 0;

namespace {
std::string two_digits(float v) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%02ld", std::lround(v));
  return buf;
}

// The catch bar's image: the bar's own, or its first child's.
Image* bar_image(GameObject* bar) {
  if (!bar) return nullptr;
  if (auto* img = bar->get_component<Image>()) return img;
  GameObject* first = bar->child(0);
  return first ? first->get_component<Image>() : nullptr;
}

void hide(GameObject* o) {
  if (o && o->active_self()) o->set_active(false);
}
}  // namespace

int Distance_calculator::catch_stars(int seconds_left) {
  if (seconds_left >= 15) return 3;
  if (seconds_left >= 10) return 2;
  return 1;
}

CarController* Distance_calculator::opponent_car() const {
  return opponent ? opponent->get_component<CarController>() : nullptr;
}

void Distance_calculator::set_bar_fill(float fill) {
  if (Image* img = bar_image(Bar)) img->set_fill_amount(fill);
}

// The image itself stores the catch progress; there is no separate counter. Without an image this
// reads 0, so the catch can't complete.
float Distance_calculator::bar_fill() const {
  Image* img = bar_image(Bar);
  return img ? img->fill_amount() : 0;
}

void Distance_calculator::on_create() {
  if (!host) return;
  // The player's car is the play controller's, never an opponent that also has a controller.
  Player = host->player_car();
  distance_text = host->target_display();
  max_dist_text = host->progress_display();
  Bar = host->catch_bar();
  ins_Text = host->instruction_display();
}

void Distance_calculator::on_enable() {
  if (opponent) opponent->set_active(true);
  max_distance = 0;
  set_bar_fill(0);
  if (Mission_no == 5) bring_race_cars();
}

// Switched off, a race car's driver sets it down in its start slot (its reset hook), so a race
// car that is out of the race waits there, hidden.
void Distance_calculator::bring_race_cars() {
  if (!host) return;
  for (GameObject* rc : host->race_cars()) {
    if (!rc) continue;
    if (rc->active_self()) rc->set_active(false);
    if (auto* car = rc->get_component<CarController>()) car->set_enabled(false);
    rc->set_active(true);
  }
}

void Distance_calculator::end_race() {
  racing_ = false;
  if (host)
    for (GameObject* rc : host->race_cars()) {
      if (!rc) continue;
      if (auto* car = rc->get_component<CarController>()) car->set_enabled(false);
      rc->set_active(false);
    }
  if (mode_before_ >= 0) VehicleSettings::of(engine()).set_handling_mode(mode_before_);
  mode_before_ = -1;
}

void Distance_calculator::on_disable() {
  if (Mission_no == 5) {
    end_race();
  } else if (Mission_no == 4) {
    if (CarController* car = opponent_car()) car->set_enabled(false);
  }
  // The measuring belongs to the run: it ends with the environment.
  start_calculate = false;
  hide(max_dist_text);
  hide(ins_Text);
  hide(distance_text);
  hide(Bar);
}

void Distance_calculator::on_trigger_enter(Collider& other) {
  if (!is_active_and_enabled() || !other.object().compare_tag(progress::kPlayerColliderTag)) return;
  // The rules apply to a running mission only.
  if (!host || !host->mission_running()) return;
  Player = host->player_car();
  switch (Mission_no) {
    case 2:
    case 11:
    case 13:
      if (CarController* car = opponent_car()) car->set_enabled(true);
      if (Bar) Bar->set_active(true);
      start_calculate = true;
      if (distance_text) distance_text->set_active(true);
      break;
    case 4:
      if (CarController* car = opponent_car()) car->set_enabled(true);
      [[fallthrough]];
    case 10:
      start_calculate = true;
      if (distance_text) distance_text->set_active(true);
      break;
    case 5:
      for (GameObject* rc : host->race_cars())
        if (rc)
          if (auto* car = rc->get_component<CarController>()) car->set_enabled(true);
      if (mode_before_ < 0) mode_before_ = VehicleSettings::of(engine()).handling_mode();
      for (GameObject* rc : host->race_cars())
        if (rc) rc->call("FunPlay");
      racing_ = true;
      break;
    default:
      break;
  }
}

void Distance_calculator::update() {
  if (start_calculate) Distance();
  // However the run ended (a result, the water), the race cars leave with it.
  if (racing_ && (!host || !host->mission_running())) end_race();
}

void Distance_calculator::Distance() {
  // A won or lost run measures no more.
  if (!host || !host->mission_running() || host->mission_completed()) {
    start_calculate = false;
    return;
  }
  if (!Player || !opponent) return;
  distance = glm::length(Player->position() - opponent->position());
  set_display_text(distance_text, 0, two_digits(distance));
  if (Mission_no == 2)
    Behave_For_M2();
  else if (Mission_no == 4 || Mission_no == 10)
    Behave_M4();
}

void Distance_calculator::Behave_For_M2() {
  if (distance > 150) {
    opponent->set_active(false);
    host->fail_mission(MissionHost::FailReason::suspect_got_away);
    host->play_cue(MissionHost::Cue::failed);
    if (CarController* car = opponent_car()) car->set_enabled(false);
    start_calculate = false;
  } else if (distance < 20) {
    // By game time, so a catch takes as long at any frame rate and stands still under a pause.
    set_bar_fill(bar_fill() + kCatchPerSecond * static_cast<float>(time().delta_time()));
    // The display keeps the fill within 0…1; a sum of small steps lands a hair off 1.
    if (bar_fill() >= 1 - 1e-4f) {
      Timer* timer = engine().find_object_of_type<Timer>();
      const int stars = catch_stars(timer ? timer->CountDown : 0);
      hide(Bar);
      if (CarController* car = host->player_controller()) car->engine_stop();
      if (CarController* car = opponent_car()) car->set_enabled(false);
      host->complete_mission(stars);
      host->play_cue(MissionHost::Cue::complete);
      opponent->set_active(false);
      start_calculate = false;
    }
  }
}

void Distance_calculator::Behave_M4() {
  if (max_dist_text && !max_dist_text->active_self()) {
    set_display_text(max_dist_text, 1, progress::text("play.max_distance_label"));
    max_dist_text->set_active(true);
  }
  if (distance > max_distance) {
    max_distance = distance;
    set_display_text(max_dist_text, 0, two_digits(max_distance));
  }
  if (distance > 50) {
    if (CarController* car = host->player_controller()) car->engine_stop();
    host->fail_mission(MissionHost::FailReason::suspect_got_away);
    host->play_cue(MissionHost::Cue::failed);
    start_calculate = false;
  }
}

}  // namespace dravoline

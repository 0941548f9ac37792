/*
 * Counts a time allowance down once a second and fails the mission when it is used up. The
 * allowance is kept in temp and copied back to CountDown on each activation. Entering the box
 * calls Time_Count, which schedules Timer_Start to repeat; each tick takes off a second or, after
 * a win, a failure or the last second, ends the clock. Other mission classes read CountDown for
 * their stars, so a win leaves it untouched.
 */
#include "missions/Timer.h"

#include <array>
#include <cstdio>

#include "gameplay/canvas_handler.h"
#include "missions/DisplayText.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/CarController.h"

namespace dravoline {

namespace {
// The play controller's car: opponents carry car controllers too.
CarController* find_player(Engine& e) {
  auto* play = e.find_object_of_type<canvas_handler>();
  return play ? play->player_controller() : nullptr;
}
}  // namespace

std::string Timer::clock_text(int seconds) {
  // Minutes are not capped at an hour: 125 gives "2:05" and 3725 gives "62:05".
  const int m = seconds / 60;
  const int s = seconds - 60 * m;
  char buf[24];
  std::snprintf(buf, sizeof buf, "%d:%02d", m, s);
  return buf;
}

BoxCollider* Timer::box() const {
  return object().get_component<BoxCollider>();
}

void Timer::set_time_text(const std::string& text) {
  set_display_text(Timer_text, 0, text);
}

void Timer::on_create() {
  // Has to happen before on_enable copies temp back, or the first run would start with 0 seconds.
  temp = CountDown;
  Canvas_Handler = engine().find_object_of_type<canvas_handler>();
  if (Canvas_Handler) Timer_text = Canvas_Handler->Timer_text_obj;
}

void Timer::start() {
  if (BoxCollider* b = box()) b->set_enabled(true);
  player = find_player(engine());
}

void Timer::on_enable() {
  CountDown = temp;
  set_time_text("00");
  // The entry that started the previous run switched the box off.
  if (BoxCollider* b = box()) b->set_enabled(true);
  if (Timer_text) Timer_text->set_active(true);
  AssignTarget();
}

void Timer::on_disable() {
  if (Timer_text && Timer_text->active_self()) Timer_text->set_active(false);
  cancel_invoke("Timer_Start");
  // Lets the next activation start the clock again.
  once = false;
  if (Canvas_Handler && Canvas_Handler->DistanceTextObj)
    Canvas_Handler->DistanceTextObj->set_active(false);
}

void Timer::AssignTarget() {
  if (!Canvas_Handler || !Canvas_Handler->DistanceTextObj) return;
  GameObject* display = Canvas_Handler->DistanceTextObj;
  display->set_active(true);
  const std::string& root = object().root().name();
  // The first entry whose environment equals the root object's name is used; without a match the
  // display keeps its texts.
  for (const Target& t : targets)
    if (t.environment == root) {
      set_display_text(display, 0, t.value);
      set_display_text(display, 1, t.label);
      return;
    }
}

void Timer::on_trigger_enter(Collider& other) {
  BoxCollider* b = box();
  if (!is_active_and_enabled() || !b || !b->enabled()) return;
  if (!other.object().compare_tag("Player_collider")) return;
  if (Timer_text) Timer_text->set_active(true);
  Time_Count();
  b->set_enabled(false);
}

void Timer::Time_Count() {
  // A second repeating call would take two seconds off for each one that passes.
  if (once) return;
  invoke_repeating("Timer_Start", 1.0, 1.0);
  once = true;
}

// Zero is tested before subtracting, so 0:00 stays up for one tick. From 2, the ticks show 0:01
// and 0:00, and the third one fails the mission.
void Timer::Timer_Start() {
  // A mission already won stops the clock, even on the tick its time would have run out.
  if (canvas_handler::Mission_Completed_bool) {
    cancel_invoke("Timer_Start");
    if (Timer_text) Timer_text->set_active(false);
  } else if (CountDown <= 0 || canvas_handler::Mission_failed_bool) {
    cancel_invoke("Timer_Start");
    if (Timer_text) Timer_text->set_active(false);
    CountDown = temp;
    if (!player) player = find_player(engine());
    if (player) player->engine_stop();
    if (Canvas_Handler) {
      Canvas_Handler->Mission_Failed_Fn();
      Canvas_Handler->Mission_Failed_sound();
    }
  } else {
    --CountDown;
  }
  set_time_text(clock_text(CountDown));
}

// Leaves once set, so Time_Count can't restart the clock until the object has been disabled.
void Timer::Stop_Timer() {
  cancel_invoke("Timer_Start");
}

std::span<const Operation> Timer::operations() const {
  static constexpr std::array ops{
      op<&Timer::Time_Count>("Time_Count"),
      op<&Timer::Timer_Start>("Timer_Start"),
      op<&Timer::Stop_Timer>("Stop_Timer"),
      op<&Timer::AssignTarget>("AssignTarget"),
  };
  return ops;
}

}  // namespace dravoline

/*
 * Runs a mission's countdown from one box trigger. Enabling resets the count and shows the target;
 * the player's collider entering the box starts a tick each second and switches the box off. A
 * tick asks the host first: a won mission ends the ticking, a spent count or a failure ends it and
 * stops the car, and otherwise a second is taken off. The allowance must be in CountDown before
 * on_create, which keeps it in temp for later resets.
 */
#include "missions/Timer.h"

#include <array>
#include <cstdio>

#include "missions/DisplayText.h"
#include "missions/MissionHost.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/CarController.h"
#include "progress/Tags.h"

namespace dravoline {

// 125 seconds give m = 2 and s = 125 - 120 = 5, shown as "2:05"; 45 gives "0:45".
std::string Timer::clock_text(int seconds) {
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
  temp = CountDown;
  if (host) Timer_text = host->timer_display();
}

void Timer::start() {
  if (BoxCollider* b = box()) b->set_enabled(true);
  // The play controller's car: opponents carry car controllers too.
  if (host) player = host->player_controller();
}

void Timer::on_enable() {
  CountDown = temp;
  set_time_text("00");
  if (BoxCollider* b = box()) b->set_enabled(true);
  if (Timer_text) Timer_text->set_active(true);
  AssignTarget();
}

void Timer::on_disable() {
  if (Timer_text && Timer_text->active_self()) Timer_text->set_active(false);
  cancel_invoke<&Timer::Timer_Start>();
  // Lets Time_Count schedule the tick again on the next run; left true, the box would be entered
  // but no countdown would start.
  once = false;
  if (GameObject* target = host ? host->target_display() : nullptr) target->set_active(false);
}

void Timer::AssignTarget() {
  GameObject* display = host ? host->target_display() : nullptr;
  if (!display) return;
  display->set_active(true);
  const std::string& root = object().root().name();
  for (const Target& t : targets)
    if (t.environment == root) {
      set_display_text(display, 0, t.value);
      set_display_text(display, 1, t.label);
      return;
    }
}

void Timer::on_trigger_enter(Collider& other) {
  BoxCollider* b = box();
  // The box doubles as the mark that the clock has started: it is switched off below, so a second
  // entry ends here.
  if (!is_active_and_enabled() || !b || !b->enabled()) return;
  if (!other.object().compare_tag(progress::kPlayerColliderTag)) return;
  if (Timer_text) Timer_text->set_active(true);
  Time_Count();
  b->set_enabled(false);
}

void Timer::Time_Count() {
  if (once) return;
  invoke_repeating<&Timer::Timer_Start>(1.0, 1.0);
  once = true;
}

void Timer::Timer_Start() {
  if (!host) return;  // no mission to time outside the play scene
  // A mission already won stops the clock, even on the tick its time would have run out.
  if (host->mission_completed()) {
    cancel_invoke<&Timer::Timer_Start>();
    if (Timer_text) Timer_text->set_active(false);
  } else if (CountDown <= 0 || host->mission_failed()) {
    // The count reaches 0 on one tick and times out on the next, so an allowance of 60 ends on the
    // 61st tick.
    cancel_invoke<&Timer::Timer_Start>();
    if (Timer_text) Timer_text->set_active(false);
    CountDown = temp;
    if (!player) player = host->player_controller();
    if (player) player->engine_stop();
    // A failure found elsewhere (the water, a rival lost) was reported and heard there: one
    // failure, one jingle. The clock reports only its own time-out.
    if (host->mission_running()) {
      host->fail_mission(MissionHost::FailReason::time_up);
      host->play_cue(MissionHost::Cue::failed);
    }
  } else {
    --CountDown;
  }
  set_time_text(clock_text(CountDown));
}

// Leaves once set, so Time_Count does not resume the clock until on_disable has cleared it.
void Timer::Stop_Timer() {
  cancel_invoke<&Timer::Timer_Start>();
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

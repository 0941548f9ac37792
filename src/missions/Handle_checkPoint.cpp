/*
 * Runs a checkpoint course from reset to win. on_enable clears the progress and finds the clock,
 * Counter shows the crossings and detects the win, and MC reports it two seconds later. The count
 * lives in checkPoint_course as a shared static; Counter only reads it, so it must be raised
 * before Counter is called. Active_next separately moves temp along the list of checkpoints.
 */
#include "missions/Handle_checkPoint.h"

#include <array>
#include <cstdio>

#include "missions/DisplayText.h"
#include "missions/MissionHost.h"
#include "missions/Timer.h"
#include "missions/checkPoint_course.h"
#include "platform/core/Engine.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/CarController.h"
#include "progress/Tags.h"
#include "progress/Texts.h"

namespace dravoline {

int Handle_checkPoint::stars_for(int seconds_left) {
  if (seconds_left >= 21) return 3;
  if (seconds_left >= 11) return 2;
  return 1;
}

void Handle_checkPoint::on_enable() {
  // Active_next switched some of these off in an earlier run, so a new run has to bring them back.
  for (GameObject* cp : CheckPoints) cp->set_active(true);
  checkPoint_course::checkPointCrossed = 0;
  temp = 0;
  stars = 0;
  if (host) {
    CP_counter = host->progress_display();
    if (CP_counter) CP_counter->set_active(true);
    set_display_text(CP_counter, 0, "00");
    set_display_text(CP_counter, 1, progress::text("play.checkpoint_label"));
    // The arrow points the way to the course's next checkpoint.
    host->show_arrow(true);
    host->find_arrow_target();
  }
  // The course's own clock; its object is not active yet while the environment comes on.
  timer = object().get_component_in_children<Timer>();
  if (!timer)
    if (GameObject* tagged = engine().find_with_tag(progress::kTimerTag))
      timer = tagged->get_component<Timer>();
}

void Handle_checkPoint::on_disable() {
  if (CP_counter && CP_counter->active_self()) CP_counter->set_active(false);
  if (host) host->show_arrow(false);
}

void Handle_checkPoint::Counter() {
  char buf[16];
  // Pads to two digits, so 7 shows as 07, matching the 00 set at the start.
  std::snprintf(buf, sizeof buf, "%02d", checkPoint_course::checkPointCrossed);
  set_display_text(CP_counter, 0, buf);
  if (host) host->find_arrow_target();
  // Tests for exactly 13, so earlier crossings stop here after updating the display and arrow.
  if (checkPoint_course::checkPointCrossed != kCheckpoints || !host) return;
  if (CarController* car = host->player_controller()) {
    car->engine_running = false;
    car->throttle_input = 0;
  }
  host->play_cue(MissionHost::Cue::complete);
  // Fixed at the crossing, so the delay before the report costs no stars; without a timer the
  // result is 1.
  stars = stars_for(timer ? timer->CountDown : 0);
  // Won now: the clock must not fail the mission in the 2 s before the report.
  host->mark_mission_won();
  invoke<&Handle_checkPoint::MC>(2.0);
}

void Handle_checkPoint::MC() {
  if (host) host->complete_mission(stars);
}

void Handle_checkPoint::Active_next() {
  // An index outside the list, including any index into an empty one, is ignored.
  if (temp < 0 || temp >= static_cast<int>(CheckPoints.size())) return;
  CheckPoints[static_cast<std::size_t>(temp)]->set_active(false);
  if (temp <= 8 && temp + 1 < static_cast<int>(CheckPoints.size())) {
    ++temp;
    CheckPoints[static_cast<std::size_t>(temp)]->set_active(true);
    if (host) host->find_arrow_target();
  }
}

std::span<const Operation> Handle_checkPoint::operations() const {
  static constexpr std::array ops{
      op<&Handle_checkPoint::Counter>("Counter"),
      op<&Handle_checkPoint::MC>("MC"),
      op<&Handle_checkPoint::Active_next>("Active_next"),
  };
  return ops;
}

}  // namespace dravoline

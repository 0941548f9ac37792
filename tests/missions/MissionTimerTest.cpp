// The mission clock against a fake play controller: what it reports, and what it lets be heard,
// when a run ends by its time, by a failure found elsewhere or by a win.

#include <gtest/gtest.h>

#include "missions/Timer.h"
#include "support/FakeMissionHost.h"

namespace dravoline {
namespace {

using Cue = MissionHost::Cue;

TEST(MissionTimer, ReportsAndSoundsOnlyTheFailureItFindsItself) {
  enum class Ends { time_out, failed_elsewhere, won };
  struct Case {
    Ends ends;
    const char* name;
    int failures;  // reported by the clock
    long jingles;
  };
  const Case cases[] = {
      {Ends::time_out, "its time runs out", 1, 1},
      {Ends::failed_elsewhere, "the water failed it", 0, 0},
      {Ends::won, "a pickup won it", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::FakeMissionScene scene;
    test::FakeMissionHost& host = scene.host;
    auto& timer = scene.hosted<Timer>("Timer");
    timer.CountDown = 3;
    timer.object().set_active(true);
    timer.Time_Count();
    scene.frames(90);
    if (c.ends == Ends::failed_elsewhere) {
      host.fail_mission(MissionHost::FailReason::into_the_harbour);
      host.play_cue(Cue::failed);
    } else if (c.ends == Ends::won) {
      host.mark_mission_won();
    }
    const int failures_before = host.failures;
    const long jingles_before = host.cue_count(Cue::failed);
    scene.frames(600);
    EXPECT_EQ(host.failures - failures_before, c.failures);
    if (c.failures > 0) {
      EXPECT_EQ(host.reasons.back(), MissionHost::FailReason::time_up);
    }
    EXPECT_EQ(host.cue_count(Cue::failed) - jingles_before, c.jingles);
    EXPECT_EQ(host.late_results, 0) << "nothing reported after the run ended";
    EXPECT_FALSE(host.timer_display()->active_self()) << "the clock stopped and went";
  }
}

}  // namespace
}  // namespace dravoline

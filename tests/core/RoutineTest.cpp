// Routines: their waits, and their end with their object.

#include <gmock/gmock.h>

#include "support/EngineFixture.h"

namespace dravoline::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Supplies routines with different waits and records each mark with its frame number, so tests can
// check both what ran and when. A routine runs at once to its first wait, and the engine resumes
// it during later steps. It ends by itself or when its object is switched off, its object is
// destroyed or its component is destroyed. Tests confirm the end through missing marks and a
// routine count of zero.
class Runner : public Component {
 public:
  std::vector<std::string> marks;
  std::vector<long> frames;  // frame of each mark
  bool go = false;

  void mark(const std::string& m) {
    marks.push_back(m);
    frames.push_back(time().frame_count());
  }

  Routine seconds(double s) {
    mark("begin");
    co_await wait_seconds{s};
    mark("waited");
  }
  Routine each_frame(int n) {
    for (int i = 0; i < n; ++i) {
      co_await next_frame();
      mark("frame");
    }
  }
  Routine until_go() {
    // The lambda reads the component's field each time it is tested, so a test can release the
    // routine by setting go between steps.
    co_await wait_until{[this] { return go; }};
    mark("go");
  }
  Routine forever() {
    for (;;) {
      co_await next_frame();
      mark("tick");
    }
  }
  // Switches its own object off, then would carry on if it were not ended.
  Routine hide_self() {
    co_await next_frame();
    mark("hiding");
    object().set_active(false);
    co_await next_frame();
    mark("after hiding");
  }
};

class RoutineTest : public EngineFixture {
 protected:
  // obj is declared before runner and so is ready when the component is added to it.
  RoutineTest() : obj(make("Runner")), runner(obj.add_component<Runner>()) {}
  GameObject& obj;
  Runner& runner;
};

TEST_F(RoutineTest, RunsAtOnceToItsFirstWaitThenWaitsGameSeconds) {
  runner.start_routine(runner.seconds(0.5));
  EXPECT_THAT(runner.marks, ElementsAre("begin"));
  // At about 1/60 s a frame, 29 frames make some 0.48 s, just short of the wait; two more make
  // about 0.52 s.
  step(29);
  EXPECT_THAT(runner.marks, ElementsAre("begin"));
  step(2);
  ASSERT_THAT(runner.marks, ElementsAre("begin", "waited"));
  EXPECT_GE(runner.frames[1], 30);
  EXPECT_EQ(engine.routine_count(), 0u);
}

TEST_F(RoutineTest, WaitSecondsCountsGameTimeNotUnscaledTime) {
  engine.time().set_time_scale(0.5);
  runner.start_routine(runner.seconds(0.5));
  // At half speed 59 frames give about 0.49 s of game time and 61 give about 0.51 s, so the wait
  // takes twice as many frames.
  step(59);
  EXPECT_THAT(runner.marks, ElementsAre("begin"));
  step(2);
  EXPECT_THAT(runner.marks, ElementsAre("begin", "waited"));
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrame) {
  runner.start_routine(runner.each_frame(3));
  step();
  EXPECT_THAT(runner.frames, ElementsAre(1));
  // The routine asked for three frames, so the last three of these steps add no marks.
  step(5);
  EXPECT_THAT(runner.frames, ElementsAre(1, 2, 3));
}

TEST_F(RoutineTest, WaitUntilResumesInTheFirstStepWhereTheConditionHolds) {
  runner.start_routine(runner.until_go());
  step(5);
  EXPECT_THAT(runner.marks, IsEmpty());
  runner.go = true;
  step();
  EXPECT_THAT(runner.frames, ElementsAre(6));

  // A condition that already holds does not wait at all.
  runner.marks.clear();
  runner.start_routine(runner.until_go());
  EXPECT_THAT(runner.marks, ElementsAre("go"));
}

TEST_F(RoutineTest, EndsWhenItsObjectIsDeactivatedAndDoesNotComeBack) {
  runner.start_routine(runner.forever());
  step(2);
  obj.set_active(false);
  step(2);
  // Switching the object on again does not revive the routine: the two ticks from before remain
  // the only ones.
  obj.set_active(true);
  step(2);
  EXPECT_THAT(runner.marks, ElementsAre("tick", "tick"));
  EXPECT_EQ(engine.routine_count(), 0u);

  // Deactivated through a parent, too.
  GameObject& parent = make("Parent");
  obj.set_parent(&parent);
  runner.marks.clear();
  runner.start_routine(runner.forever());
  parent.set_active(false);
  step(2);
  EXPECT_THAT(runner.marks, IsEmpty());
}

TEST_F(RoutineTest, DoesNotStartOnAnInactiveObject) {
  obj.set_active(false);
  runner.start_routine(runner.seconds(0.1));
  // Not even "begin" was marked, so the body was never entered.
  EXPECT_THAT(runner.marks, IsEmpty());
  EXPECT_EQ(engine.routine_count(), 0u);
}

TEST_F(RoutineTest, RoutineThatDeactivatesItsOwnObjectEnds) {
  runner.start_routine(runner.hide_self());
  // The routine runs on after switching its object off until its next wait, and is never resumed
  // from there.
  step(4);
  EXPECT_THAT(runner.marks, ElementsAre("hiding"));
  EXPECT_FALSE(obj.active_self());
  EXPECT_EQ(engine.routine_count(), 0u);
}

TEST_F(RoutineTest, RoutineThatDestroysItsOwnObjectEndsWithIt) {
  // The marks live in the test because the component is gone by the time they are checked.
  std::vector<std::string> marks;
  struct Recorder : Component {
    std::vector<std::string>* out = nullptr;
    Routine run() {
      co_await next_frame();
      engine().destroy(object());
      // Still reached, since destroy only marks the object; the routine ends at the wait that
      // follows.
      out->push_back("destroying");
      co_await next_frame();
      out->push_back("after destroying");
    }
  };
  auto& rec = obj.add_component<Recorder>();
  rec.out = &marks;
  rec.start_routine(rec.run());
  step(4);
  EXPECT_THAT(marks, ElementsAre("destroying"));
  EXPECT_EQ(engine.routine_count(), 0u);
  EXPECT_THAT(engine.all_objects(), IsEmpty());
}

TEST_F(RoutineTest, EndsWhenOnlyItsComponentIsDestroyed) {
  runner.start_routine(runner.forever());
  step();
  // The object itself stays, so this shows that a routine is tied to its component as well.
  obj.destroy_component(runner);
  step(2);
  EXPECT_EQ(engine.routine_count(), 0u);
}

}  // namespace
}  // namespace dravoline::test

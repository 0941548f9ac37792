// Clocks, time scale and the fixed-step accumulator.

#include <gmock/gmock.h>

#include <array>

#include "support/EngineFixture.h"

namespace dravoline::test {
namespace {

// Counts fixed steps per frame and keeps the times its timed things happened.
class Clock : public Component {
 public:
  std::vector<int> steps_per_frame;
  std::vector<double> calls;    // game time of each scheduled call
  std::vector<double> resumes;  // game time of each routine resumption
  double fixed_dt_seen = 0;
  // Fixed steps counted since the last update(), which moves the count into steps_per_frame.
  int fixed_this_frame = 0;

  void fixed_update() override {
    ++fixed_this_frame;
    fixed_dt_seen = time().delta_time();
  }
  // Fixed steps have to run before update() within a frame for the count to belong to that frame.
  // The cap test relies on this when it reads back() right after the stalled frame.
  void update() override { steps_per_frame.push_back(std::exchange(fixed_this_frame, 0)); }
  void Call() { calls.push_back(time().time()); }
  Routine waiter() {
    co_await wait_seconds{0.5};
    resumes.push_back(time().time());
  }
  int total_steps() const {
    int n = 0;
    for (int s : steps_per_frame) n += s;
    return n;
  }
  std::span<const Operation> operations() const override {
    // The array is static because the returned span only points at it and must outlive the call.
    static constexpr std::array ops{op<&Clock::Call>("Call")};
    return ops;
  }
};

class TimeTest : public EngineFixture {
 protected:
  TimeTest() : clock(make("Clock").add_component<Clock>()) {}
  Clock& clock;
};

TEST_F(TimeTest, GameTimeFollowsTheScaleAndUnscaledTimeDoesNot) {
  step(30);
  EXPECT_NEAR(engine.time().time(), 0.5, 1e-9);
  EXPECT_NEAR(engine.time().unscaled_time(), 0.5, 1e-9);
  EXPECT_EQ(engine.time().frame_count(), 30);

  engine.time().set_time_scale(0.5);
  // 60 frames at half speed add 0.5 s of game time (0.5 to 1.0) but a full second of unscaled time
  // (0.5 to 1.5).
  step(60);
  EXPECT_NEAR(engine.time().time(), 1.0, 1e-9);
  EXPECT_NEAR(engine.time().delta_time(), kFrame / 2, 1e-12);
  EXPECT_NEAR(engine.time().unscaled_time(), 1.5, 1e-9);
  EXPECT_NEAR(engine.time().unscaled_delta_time(), kFrame, 1e-12);

  // A negative scale is clamped to 0, so game time cannot run backwards.
  engine.time().set_time_scale(-3);
  EXPECT_EQ(engine.time().time_scale(), 0);
}

TEST_F(TimeTest, TimeScaleZeroStopsGameTimeFixedStepsCallsAndWaitsButNotUnscaledTime) {
  clock.invoke("Call", 0.5);
  clock.start_routine(clock.waiter());
  // Both the call and the wait are due at 0.5 s, so each has 0.4 s left when the clock stops.
  step(6);  // 0.1 s
  const int steps = clock.total_steps();
  const double t = engine.time().time();

  engine.time().set_time_scale(0);
  step(120);
  // Exact equality is meant: at scale 0 nothing at all is added to game time.
  EXPECT_EQ(engine.time().time(), t);
  EXPECT_EQ(clock.total_steps(), steps);
  EXPECT_THAT(clock.calls, ::testing::IsEmpty());
  EXPECT_THAT(clock.resumes, ::testing::IsEmpty());
  // 6 + 120 frames at 1/60 s make 2.1 s.
  EXPECT_NEAR(engine.time().unscaled_time(), 2.1, 1e-9);

  engine.time().set_time_scale(1);
  // Another 0.5 s takes game time to about 0.6 s, past the due time. One entry each, within a
  // frame of 0.5, shows that the stop neither used up the delay nor restarted it.
  step(30);
  ASSERT_EQ(clock.calls.size(), 1u);
  ASSERT_EQ(clock.resumes.size(), 1u);
  EXPECT_GE(clock.calls[0], 0.5 - 1e-9);
  EXPECT_LT(clock.calls[0], 0.5 + kFrame + 1e-9);
  EXPECT_GE(clock.resumes[0], 0.5 - 1e-9);
  EXPECT_LT(clock.resumes[0], 0.5 + kFrame + 1e-9);
}

TEST_F(TimeTest, FixedStepsFollowTheAccumulatorAtFiftyASecond) {
  step(600);
  ASSERT_EQ(clock.steps_per_frame.size(), 600u);
  // 600 frames are 10 s, and 10 / 0.02 = 500 steps. A frame adds about 0.0167 s, less than one
  // step, so no frame runs more than one.
  EXPECT_EQ(clock.total_steps(), 500);
  for (int s : clock.steps_per_frame) EXPECT_TRUE(s == 0 || s == 1) << s;
  EXPECT_DOUBLE_EQ(clock.fixed_dt_seen, Time::kFixedStep);
  EXPECT_NEAR(engine.time().fixed_time(), 10.0, Time::kFixedStep);
}

TEST_F(TimeTest, FixedStepsPerFrameAreCapped) {
  step();
  engine.time().set_max_fixed_steps_per_frame(3);
  step(1, 1.0);  // a long stall: 50 steps are owed
  EXPECT_EQ(clock.steps_per_frame.back(), 3);
  step(60);  // what was not caught up is dropped, not paid back later
  // Checks the last 60 frames only. Had the other 47 steps been kept, these frames would run up to
  // three each.
  for (std::size_t i = clock.steps_per_frame.size() - 60; i < clock.steps_per_frame.size(); ++i)
    EXPECT_LE(clock.steps_per_frame[i], 1);
}

}  // namespace
}  // namespace dravoline::test

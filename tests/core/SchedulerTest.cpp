// Scheduled calls of named operations, in game time.

#include <gmock/gmock.h>

#include <array>

#include "support/EngineFixture.h"

namespace dravoline::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class Caller : public Component {
 public:
  std::vector<std::pair<std::string, double>>* calls = nullptr;  // operation, game time
  bool pending_before_stop = false;  // whether A was still due when Stop ran

  void A() { note("A"); }
  void B() { note("B"); }
  // Schedules B for now; it is due, so it runs in a later frame.
  void Kick() {
    note("Kick");
    invoke("B", 0);
  }
  void Stop() {
    note("Stop");
    pending_before_stop = is_invoking("A");
    cancel_invoke("A");
  }

  std::span<const Operation> operations() const override {
    static constexpr std::array ops{op<&Caller::A>("A"), op<&Caller::B>("B"),
                                    op<&Caller::Kick>("Kick"), op<&Caller::Stop>("Stop")};
    return ops;
  }

 private:
  void note(const char* what) { calls->emplace_back(what, time().time()); }
};

class SchedulerTest : public EngineFixture {
 protected:
  SchedulerTest() : obj(make("Caller")), caller(obj.add_component<Caller>()) {
    caller.calls = &calls;
  }

  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (auto& [n, t] : calls) out.push_back(n);
    return out;
  }
  // A call is made in the first frame whose game time has reached its due time.
  static void expect_due(double at, double due) {
    EXPECT_GE(at, due - 1e-9);
    EXPECT_LT(at, due + kFrame + 1e-9);
  }

  std::vector<std::pair<std::string, double>> calls;
  GameObject& obj;
  Caller& caller;
};

TEST_F(SchedulerTest, OnceRunsOnceWhenDue) {
  caller.invoke("A", 0.5);
  EXPECT_TRUE(caller.is_invoking("A"));
  step_seconds(2);
  ASSERT_THAT(names(), ElementsAre("A"));
  expect_due(calls[0].second, 0.5);
  EXPECT_FALSE(caller.is_invoking("A"));
  EXPECT_EQ(engine.scheduler().size(), 0u);
}

TEST_F(SchedulerTest, RepeatingRunsAtItsIntervalUntilCancelled) {
  caller.invoke_repeating("A", 0.1, 0.25);
  step_seconds(1.0);
  ASSERT_THAT(names(), ElementsAre("A", "A", "A", "A"));
  for (std::size_t i = 0; i < calls.size(); ++i) expect_due(calls[i].second, 0.1 + 0.25 * i);

  caller.cancel_invoke("A");
  EXPECT_FALSE(caller.is_invoking("A"));
  step_seconds(1.0);
  EXPECT_EQ(calls.size(), 4u);
}

TEST_F(SchedulerTest, CancelTakesOnlyTheNamedOperationAndSchedulingAgainDoesNotCancel) {
  caller.invoke("A", 0.2);
  caller.invoke("A", 0.3);  // both stand: callers cancel first when they mean to restart
  caller.invoke("B", 0.2);
  step_seconds(0.5);
  EXPECT_THAT(names(), ElementsAre("A", "B", "A"));

  calls.clear();
  caller.invoke("A", 0.2);
  caller.invoke("B", 0.2);
  caller.cancel_invoke("A");
  step_seconds(0.5);
  EXPECT_THAT(names(), ElementsAre("B"));
}

TEST_F(SchedulerTest, CallsKeepRunningWhileTheObjectIsInactive) {
  caller.invoke_repeating("A", 0.1, 0.1);
  obj.set_active(false);
  step_seconds(0.55);
  EXPECT_EQ(calls.size(), 5u);
}

TEST_F(SchedulerTest, CallsEndWithTheComponent) {
  caller.invoke_repeating("A", 0.1, 0.1);
  caller.invoke("B", 0.5);
  step_seconds(0.25);
  const std::size_t made = calls.size();
  engine.destroy(obj);
  step();
  EXPECT_EQ(engine.scheduler().size(), 0u);
  step_seconds(1);
  EXPECT_EQ(calls.size(), made);
}

// A repeating call whose next turn is already due (an interval shorter than the frame) waits for
// the next frame; a call later in the same frame still sees it and can cancel it.
TEST_F(SchedulerTest, RepeatingCallCaughtUpInAFrameCanStillBeCancelledInThatFrame) {
  caller.invoke_repeating("A", 0.09, 0.002);
  caller.invoke("Stop", 0.095);
  step_seconds(0.5);
  EXPECT_THAT(names(), ElementsAre("A", "Stop"));
  EXPECT_TRUE(caller.pending_before_stop);
  EXPECT_FALSE(caller.is_invoking("A"));
  EXPECT_EQ(engine.scheduler().size(), 0u);
}

TEST_F(SchedulerTest, CallScheduledAsDueDuringTheCallsRunsInTheNextFrame) {
  caller.invoke("Kick", 0.1);
  step_seconds(0.5);
  ASSERT_THAT(names(), ElementsAre("Kick", "B"));
  EXPECT_NEAR(calls[1].second - calls[0].second, kFrame, 1e-9);
}

}  // namespace
}  // namespace dravoline::test

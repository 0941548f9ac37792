// Scheduled calls of named operations, in game time.

#include <gmock/gmock.h>

#include <array>
#include <functional>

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
  void Renamed() { note("Renamed"); }  // listed under another name
  void Unlisted() { note("Unlisted"); }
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
                                    op<&Caller::Kick>("Kick"), op<&Caller::Stop>("Stop"),
                                    op<&Caller::Renamed>("Shown name")};
    return ops;
  }

 private:
  void note(const char* what) { calls->emplace_back(what, time().time()); }
};

// Another component with an operation of the same name as one of Caller's.
class Other : public Component {
 public:
  void A() {}
  std::span<const Operation> operations() const override {
    static constexpr std::array ops{op<&Other::A>("A")};
    return ops;
  }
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

// --- by member -------------------------------------------------------------------------------

// The member forms take the name from the table, so they and the name forms (which buttons and
// scene data use) schedule, find and cancel the same calls.
TEST_F(SchedulerTest, MemberFormsUseTheTablesNameAndMeetTheNameForms) {
  caller.invoke<&Caller::A>(0.5);
  caller.invoke_repeating<&Caller::B>(0.1, 0.25);
  caller.invoke<&Caller::Renamed>(0.2);
  EXPECT_TRUE(caller.is_invoking<&Caller::A>());
  EXPECT_TRUE(caller.is_invoking("A"));
  EXPECT_TRUE(caller.is_invoking("Shown name"));
  EXPECT_FALSE(caller.is_invoking<&Caller::Kick>());

  step_seconds(0.55);
  EXPECT_THAT(names(), ElementsAre("B", "Renamed", "B", "A"));
  expect_due(calls[3].second, 0.5);
  EXPECT_FALSE(caller.is_invoking<&Caller::A>());
  EXPECT_FALSE(caller.is_invoking<&Caller::Renamed>());
  EXPECT_TRUE(caller.is_invoking<&Caller::B>());

  caller.cancel_invoke<&Caller::B>();
  EXPECT_FALSE(caller.is_invoking("B"));
  caller.invoke("A", 0.1);
  caller.invoke("Shown name", 0.1);
  caller.cancel_invoke<&Caller::A>();
  caller.cancel_invoke<&Caller::Renamed>();
  calls.clear();
  step_seconds(1);
  EXPECT_THAT(names(), IsEmpty());
  EXPECT_EQ(engine.scheduler().size(), 0u);
  EXPECT_FALSE(logged("ignored"));
}

// An operation the component's table does not have, by name or by member (one left out of the
// table, or another component's member whose name this table happens to have), is logged with
// the class and the operation; nothing is scheduled, cancelled or reported as pending.
TEST_F(SchedulerTest, OperationNotInTheTableIsLoggedAndNothingIsScheduled) {
  struct Case {
    const char* what;
    std::function<void(Caller&)> call;
    std::vector<std::string> line;  // what the line says, in order
  };
  const Case cases[] = {
      {"invoke by name",
       [](Caller& c) { c.invoke("Absent", 0.1); },
       {"Caller::invoke(\"Absent\"): no such operation"}},
      {"repeating by name",
       [](Caller& c) { c.invoke_repeating("Unlisted", 0.1, 0.1); },
       {"Caller::invoke_repeating(\"Unlisted\"): no such operation"}},
      {"cancel by name",
       [](Caller& c) { c.cancel_invoke("a"); },
       {"Caller::cancel_invoke(\"a\"): no such operation"}},
      {"pending by name",
       [](Caller& c) { EXPECT_FALSE(c.is_invoking("Absent")); },
       {"Caller::is_invoking(\"Absent\"): no such operation"}},
      {"invoke by member",
       [](Caller& c) { c.invoke<&Caller::Unlisted>(0.1); },
       {"Caller::invoke<&", "Caller::Unlisted>: not in the operation table"}},
      {"repeating by member",
       [](Caller& c) { c.invoke_repeating<&Caller::Unlisted>(0.1, 0.1); },
       {"Caller::invoke_repeating<&", "Caller::Unlisted>: not in the operation table"}},
      {"cancel by member",
       [](Caller& c) { c.cancel_invoke<&Caller::Unlisted>(); },
       {"Caller::cancel_invoke<&", "Caller::Unlisted>: not in the operation table"}},
      {"pending by member",
       [](Caller& c) { EXPECT_FALSE(c.is_invoking<&Caller::Unlisted>()); },
       {"Caller::is_invoking<&", "Caller::Unlisted>: not in the operation table"}},
      {"another component's member",
       [](Caller& c) { c.invoke<&Other::A>(0.1); },
       {"Caller::invoke<&", "Other::A>: not in the operation table"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto before = engine.log().written();
    c.call(caller);
    ASSERT_EQ(engine.log().written(), before + 1);
    const std::string& line = engine.log().lines().back();
    std::size_t at = 0;
    for (const std::string& part : c.line) {
      at = line.find(part, at);
      EXPECT_NE(at, std::string::npos) << "\"" << part << "\" in: " << line;
    }
    EXPECT_EQ(engine.scheduler().size(), 0u);
  }
  step_seconds(0.5);
  EXPECT_THAT(names(), IsEmpty());
  EXPECT_EQ(engine.scheduler().size(), 0u);
}

}  // namespace
}  // namespace dravoline::test

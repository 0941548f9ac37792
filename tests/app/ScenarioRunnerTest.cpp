// The scenario runner on its own test scene: each command, the snapshot, exit statuses and the
// messages that name the line.

#include <gmock/gmock.h>

#include <cmath>

#include "app/RunnerFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace dravoline::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

using ScenarioRunnerTest = RunnerFixture;

// The wait of 0.5 s is 30 frames, so the second snapshot is at 3 + 30 = 33 and the clock at 33 /
// 60 = 0.55 s. A count of 0 is accepted and runs no frame.
TEST_F(ScenarioRunnerTest, FramesAndWaitStepSixtiethsOfASecond) {
  ASSERT_EQ(run("snapshot start\nframes 3\nsnapshot a\nwait 0.5\nsnapshot b\nframes 0\n"),
            ScenarioRunner::kPassed)
      << err.str();
  const auto s = printed();
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(s[0]["frame"], 0);  // lines before the first frame run before it
  EXPECT_EQ(s[1]["frame"], 3);
  EXPECT_EQ(s[2]["frame"], 33);
  // The clock is compared with a tolerance because summing sixtieths of a second is not exact.
  EXPECT_NEAR(s[2]["unscaled_time"].get<double>(), 0.55, 1e-4);
  EXPECT_NEAR(s[2]["time"].get<double>(), 0.55, 1e-4);
}

// Press and call act at once, so the text can be checked with no frame between, while the escape
// key needs a frame before the panel shows. Later counts after a delay in scaled time: two seconds
// of waiting at time scale 0 leave the text at 2, and 1.1 s after the second Pause it is 3.
TEST_F(ScenarioRunnerTest, PressCallKeyAndTheExpectationsOnTheTestScene) {
  const auto status = run(R"(
expect text counter_text = 0
press Add
expect text counter_text = 1
call RunnerCounter Add
expect text Canvas/counter_text = 2
expect log count 2
expect inactive panel
key escape
frames 1
expect active panel
expect active panel/Close
press Close
expect inactive panel
press Pause
expect timescale = 0
press Later
wait 2
expect text counter_text = 2
press Pause
expect timescale = 1
wait 1.1
expect text counter_text = 3
expect scene = RunnerTest
expect volume = 1
snapshot end
)");
  ASSERT_EQ(status, ScenarioRunner::kPassed) << err.str();
  const auto s = printed();
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0]["label"], "end");
  EXPECT_EQ(s[0]["texts"]["Canvas/counter_text"], "3");
  // Three counts fill the bar to 0.3. They also account for the three sounds: one by press, one by
  // call and one by Later.
  EXPECT_DOUBLE_EQ(s[0]["fills"]["Canvas/bar"].get<double>(), 0.3);
  EXPECT_EQ(s[0]["sounds"].size(), 3u);
  EXPECT_EQ(s[0]["sounds"][0],
            (nlohmann::json{{"clip", "click"}, {"source", "RunnerCounter"}, {"volume", 0.75}}));
  EXPECT_THAT(s[0]["log"].get<std::vector<std::string>>(), ::testing::Contains("count 3"));
  EXPECT_THAT(err.str(), IsEmpty());
}

// Values given as the last argument run to the end of the line, so "Very High" needs no quotes.
// The number and the text must keep their types in the snapshot.
TEST_F(ScenarioRunnerTest, PrefsAreWrittenBeforeTheFirstFrameAndReadBack) {
  InputProbe& probe = add_extra();
  const auto status = run(R"(
set-pref DriftCount int 100
set-pref Quality string Very High
expect pref DriftCount = 100
expect pref Quality = Very High
expect pref Missing = absent
frames 1
snapshot
)");
  ASSERT_EQ(status, ScenarioRunner::kPassed) << err.str();
  // The probe would hold -1 had the key been missing when it started, and -2 had it never started.
  // So 100 shows that the preference was written before the probe's start ran.
  EXPECT_EQ(probe.drift_count_at_start, 100);
  const auto s = printed();
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0]["prefs"], (nlohmann::json{{"DriftCount", 100}, {"Quality", "Very High"}}));
  EXPECT_EQ(engine().prefs().get_string("Quality", ""), "Very High");
}

TEST_F(ScenarioRunnerTest, ExpectPrefAbsentFailsOnceTheKeyIsThere) {
  EXPECT_EQ(run("expect pref DriftCount = absent\nset-pref DriftCount int 3\nexpect pref "
                "DriftCount = absent\n"),
            ScenarioRunner::kFailed);
  EXPECT_THAT(err.str(), StartsWith("test.scn:3: expect pref DriftCount = absent"));
  EXPECT_THAT(err.str(), HasSubstr("found 3"));
}

// The scenario runs 2 + 2 + 2 + 1 + 2 = 9 frames, and the probe records one entry for each. A
// touch that began turns stationary in the following frame, one that ended lasts a single frame,
// and a key counts as down for one frame only.
TEST_F(ScenarioRunnerTest, TouchesStayAsToldAndKeysGoDownInTheNextFrame) {
  InputProbe& probe = add_extra();
  const auto status = run(R"(
touch moved 12
frames 2
touch began 0
frames 2
touch ended -4
frames 2
touch two
frames 1
touch none
key g
frames 2
)");
  ASSERT_EQ(status, ScenarioRunner::kPassed) << err.str();
  ASSERT_EQ(probe.frames.size(), 9u);
  const std::array<std::tuple<int, TouchPhase, float, bool>, 9> want{{
      {1, TouchPhase::moved, 12, false},
      {1, TouchPhase::moved, 12, false},  // a dragging finger keeps moving until told otherwise
      {1, TouchPhase::began, 0, false},
      {1, TouchPhase::stationary, 0, false},
      {1, TouchPhase::ended, -4, false},
      {0, TouchPhase::canceled, 0, false},  // a lifted finger is gone
      {2, TouchPhase::stationary, 0, false},
      {0, TouchPhase::canceled, 0, true},
      {0, TouchPhase::canceled, 0, false},
  }};
  for (std::size_t i = 0; i < want.size(); ++i) {
    const auto& [count, phase, dx, g] = want[i];
    EXPECT_EQ(probe.frames[i].touches, count) << "frame " << i + 1;
    // With no touch the probe stores canceled as a filler, so the phase is compared only where
    // there is a finger.
    if (count) {
      EXPECT_EQ(probe.frames[i].phase, phase) << "frame " << i + 1;
    }
    EXPECT_EQ(probe.frames[i].dx, dx) << "frame " << i + 1;
    EXPECT_EQ(probe.frames[i].g_down, g) << "frame " << i + 1;
  }
}

TEST_F(ScenarioRunnerTest, DriveTeleportAndLocateReachTheCarAndObjects) {
  add_extra();
  // These locals stand in for the car. The hooks capture them by reference, so they must outlive
  // the run below, and the hooks must be set before it because run() builds its runner from them.
  DriveInput driven;
  CarState car;
  car.engine_running = true;
  car.speed_kmh = 12.5f;
  hooks.car = [&](Engine&) { return std::optional<CarState>(car); };
  // Keeps the last input and feeds the throttle back into the car state, so that the snapshot can
  // show it. Returning true tells the runner that there was a car to drive.
  hooks.drive = [&](Engine&, const DriveInput& in) {
    driven = in;
    car.throttle = in.throttle;
    return true;
  };
  hooks.teleport = [&](Engine&, const Vec3& p, float yaw) {
    car.position = p;
    car.yaw = yaw;
    return true;
  };
  // The numbers of drive are throttle, steer, brake and handbrake, the last two optional. Teleport
  // takes a point with an optional yaw, or an object whose position and yaw it copies.
  const auto status = run(R"(
drive 1 0.5
drive 0.8 -0.2 0.1 1
teleport 1 2 3 90
snapshot
teleport 4 5 6
teleport Extra
locate Extra
snapshot
)");
  ASSERT_EQ(status, ScenarioRunner::kPassed) << err.str();
  // Only the second drive line is seen here, as each call overwrites the input before it.
  EXPECT_FLOAT_EQ(driven.throttle, 0.8f);
  EXPECT_FLOAT_EQ(driven.steer, -0.2f);
  EXPECT_FLOAT_EQ(driven.brake, 0.1f);
  EXPECT_FLOAT_EQ(driven.handbrake, 1);
  const auto s = printed();
  // Three lines are printed: a snapshot, the answer of locate and another snapshot. Drive and
  // teleport print nothing.
  ASSERT_EQ(s.size(), 3u);
  // The integers match the printed floats because the JSON library compares numbers by value. The
  // match with 0.8 is exact, so the throttle must not be printed as the widened float
  // 0.800000011920929.
  EXPECT_EQ(s[0]["car"], (nlohmann::json{{"position", {1, 2, 3}},
                                         {"yaw", 90},
                                         {"speed_kmh", 12.5},
                                         {"engine_running", true},
                                         {"throttle", 0.8}}));
  EXPECT_EQ(s[1]["path"], "Extra");
  EXPECT_EQ(s[1]["position"], (nlohmann::json{5, 0, 7}));
  ASSERT_EQ(s[1]["euler"].size(), 3u);
  // An angle of zero may come back as a value just under 360, so the difference is taken around
  // the circle.
  EXPECT_NEAR(delta_angle(s[1]["euler"][0].get<float>(), 0), 0, 1e-2);
  EXPECT_NEAR(s[1]["euler"][1].get<double>(), 45, 1e-2);
  EXPECT_NEAR(delta_angle(s[1]["euler"][2].get<float>(), 0), 0, 1e-2);
  // The car ends where Extra stands, with its yaw of 45, and not at 4 5 6: the later teleport
  // wins.
  EXPECT_EQ(s[2]["car"]["position"], (nlohmann::json{5, 0, 7}));
  EXPECT_DOUBLE_EQ(s[2]["car"]["yaw"].get<double>(), 45);
}

// Fixes the format of a snapshot for whoever reads it: the exact set of members and the JSON type
// of their values. The second snapshot follows with no frame between, so what its lists hold can
// only be left over from the first.
TEST_F(ScenarioRunnerTest, SnapshotHasEveryMemberWithItsType) {
  hooks.car = [](Engine&) { return std::optional<CarState>(CarState{}); };
  hooks.mission = [](Engine&) {
    return nlohmann::json{{"mission_no", 2},
                          {"Mission_Completed_bool", false},
                          {"Mission_failed_bool", false},
                          {"mission_continue", true}};
  };
  // Opened before the run starts, yet it belongs in the first snapshot, since no earlier one has
  // taken it.
  engine().urls().open("https://example.org/page");
  ASSERT_EQ(run("set-pref Quality string High\npress Add\nsnapshot first\nsnapshot\n"),
            ScenarioRunner::kPassed)
      << err.str();
  const auto s = printed();
  ASSERT_EQ(s.size(), 2u);
  using T = nlohmann::json::value_t;
  auto is_number = [](const nlohmann::json& j) { return j.is_number(); };
  const nlohmann::json& j = s[0];
  std::vector<std::string> members;
  for (auto& [k, v] : j.items()) members.push_back(k);
  // The match is exact apart from order, so a member added to the snapshot or dropped from it must
  // be changed here too.
  EXPECT_THAT(members, ::testing::UnorderedElementsAre(
                           "label", "scene", "frame", "time", "unscaled_time", "timescale",
                           "volume", "active", "texts", "fills", "prefs", "car", "mission",
                           "handling_mode", "sounds", "log", "opened"));
  EXPECT_EQ(j["label"], "first");
  EXPECT_EQ(j["scene"], "RunnerTest");
  EXPECT_TRUE(j["frame"].is_number_integer());
  for (const char* k : {"time", "unscaled_time", "timescale", "volume"})
    EXPECT_TRUE(is_number(j[k])) << k;
  EXPECT_EQ(j["active"].type(), T::array);
  for (auto& a : j["active"]) EXPECT_TRUE(a.is_string());
  EXPECT_THAT(j["active"].get<std::vector<std::string>>(),
              ::testing::IsSupersetOf({"Canvas/counter_text", "Canvas/bar", "Canvas/Add"}));
  // Inactive objects are left out of the list, which is how a reader tells that the panel is
  // hidden.
  EXPECT_THAT(j["active"].get<std::vector<std::string>>(),
              ::testing::Not(::testing::Contains("Canvas/panel")));
  EXPECT_EQ(j["texts"], (nlohmann::json{{"Canvas/counter_text", "1"}}));
  EXPECT_EQ(j["fills"].type(), T::object);
  EXPECT_TRUE(is_number(j["fills"]["Canvas/bar"]));
  EXPECT_EQ(j["prefs"], (nlohmann::json{{"Quality", "High"}}));
  for (const char* k : {"position", "yaw", "speed_kmh", "engine_running", "throttle"})
    EXPECT_TRUE(j["car"].contains(k)) << k;
  EXPECT_EQ(j["car"]["position"].size(), 3u);
  EXPECT_TRUE(j["car"]["engine_running"].is_boolean());
  EXPECT_EQ(j["mission"]["mission_no"], 2);
  EXPECT_TRUE(j["handling_mode"].is_number_integer());
  ASSERT_EQ(j["sounds"].size(), 1u);
  EXPECT_TRUE(j["sounds"][0]["clip"].is_string());
  EXPECT_TRUE(j["sounds"][0]["source"].is_string());
  EXPECT_TRUE(is_number(j["sounds"][0]["volume"]));
  EXPECT_THAT(j["log"].get<std::vector<std::string>>(), ::testing::Contains("count 1"));
  // The braces make an array of one address, not a plain string.
  EXPECT_EQ(j["opened"], (nlohmann::json{"https://example.org/page"}));

  // Sounds, log lines and opened addresses are those since the last snapshot.
  EXPECT_EQ(s[1]["label"], "");
  EXPECT_THAT(s[1]["sounds"], IsEmpty());
  EXPECT_THAT(s[1]["log"], IsEmpty());
  EXPECT_THAT(s[1]["opened"], IsEmpty());
}

// The fixture's own game_hooks() are used here. They find no player's car and no mission in the
// test scene, and the snapshot writes null for both.
TEST_F(ScenarioRunnerTest, WithoutACarOrAMissionThoseAreNull) {
  ASSERT_EQ(run("snapshot\n"), ScenarioRunner::kPassed);
  const auto s = printed();
  ASSERT_EQ(s.size(), 1u);
  EXPECT_TRUE(s[0]["car"].is_null());
  EXPECT_TRUE(s[0]["mission"].is_null());
}

// One scenario with the status and stderr text it must give. An empty message or detail matches
// any output, so a case that leaves them empty checks the status alone.
struct Outcome {
  const char* scenario;
  ScenarioRunner::Status status;
  const char* message;  // the start of what goes to stderr, then a part of the rest
  const char* detail = "";
};
// Lets the test library name a failing case by its scenario instead of dumping the bytes of the
// struct. It must stay in the namespace of Outcome to be found.
std::ostream& operator<<(std::ostream& o, const Outcome& c) {
  return o << '"' << c.scenario << '"';
}

class ScenarioRunnerOutcome : public RunnerFixture,
                              public ::testing::WithParamInterface<Outcome> {};

// A new fixture, and so a new game and empty streams, is made for each case. That is why the
// message can be matched from the very start of stderr.
TEST_P(ScenarioRunnerOutcome, StatusAndMessageNameTheLine) {
  const Outcome& c = GetParam();
  EXPECT_EQ(run(c.scenario), c.status) << err.str();
  EXPECT_THAT(err.str(), StartsWith(c.message));
  EXPECT_THAT(err.str(), HasSubstr(c.detail));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScenarioRunnerOutcome,
    ::testing::Values(
        Outcome{"frames 1\nexpect scene = RunnerTest\n", ScenarioRunner::kPassed, ""},
        Outcome{"frames 1\nfrobnicate\n", ScenarioRunner::kBadInput,
                "test.scn:2: unknown command \"frobnicate\""},
        Outcome{"frames x\n", ScenarioRunner::kBadInput, "test.scn:1: not a whole number: \"x\""},
        Outcome{"frames 1.5\n", ScenarioRunner::kBadInput, "test.scn:1: not a whole number"},
        Outcome{"frames -1\n", ScenarioRunner::kBadInput, "test.scn:1: frames needs a count"},
        Outcome{"frames\n", ScenarioRunner::kBadInput, "test.scn:1: usage: frames N"},
        Outcome{"\n\nwait nan\n", ScenarioRunner::kBadInput, "test.scn:3: not a number"},
        Outcome{"wait -1\n", ScenarioRunner::kBadInput, "test.scn:1: wait needs seconds"},
        // Beyond one simulated day is a typo, not a run that never ends.
        Outcome{"frames 1\nwait 1e308\n", ScenarioRunner::kBadInput,
                "test.scn:2: wait needs seconds from 0 to 86400"},
        Outcome{"wait 86400.5\n", ScenarioRunner::kBadInput, "test.scn:1: wait needs seconds"},
        Outcome{"frames 5184001\n", ScenarioRunner::kBadInput,
                "test.scn:1: frames needs a count from 0 to 5184000"},
        Outcome{"wait-near 0 0 5 1e308\n", ScenarioRunner::kBadInput,
                "test.scn:1: wait-near needs a radius above 0 and seconds from 0 to 86400"},
        Outcome{"touch sideways 3\n", ScenarioRunner::kBadInput, "test.scn:1: unknown touch phase"},
        Outcome{"touch moved\n", ScenarioRunner::kBadInput, "test.scn:1: usage: touch PHASE DX"},
        Outcome{"set-pref K float 1\n", ScenarioRunner::kBadInput,
                "test.scn:1: set-pref type must be int or string"},
        Outcome{"set-pref K int one\n", ScenarioRunner::kBadInput,
                "test.scn:1: not a whole number"},
        Outcome{"expect nothing\n", ScenarioRunner::kBadInput,
                "test.scn:1: unknown expectation \"nothing\""},
        Outcome{"expect text counter_text 0\n", ScenarioRunner::kBadInput,
                "test.scn:1: usage: expect text"},
        Outcome{"expect timescale = fast\n", ScenarioRunner::kBadInput, "test.scn:1: not a number"},
        Outcome{"teleport 1 2\n", ScenarioRunner::kBadInput, "test.scn:1: usage: teleport"},
        Outcome{"expect text counter_text = 5\n", ScenarioRunner::kFailed,
                "test.scn:1: expect text counter_text = 5\n",
                "expected text of Canvas/counter_text = \"5\", found \"0\""},
        Outcome{"frames 2\nexpect scene = Garage\n", ScenarioRunner::kFailed,
                "test.scn:2: expect scene = Garage", "found RunnerTest"},
        Outcome{"expect active panel\n", ScenarioRunner::kFailed,
                "test.scn:1:", "expected Canvas/panel to be active, found inactive"},
        Outcome{"expect inactive Add\n", ScenarioRunner::kFailed, "test.scn:1:", "found active"},
        Outcome{"expect active Nowhere\n", ScenarioRunner::kFailed,
                "test.scn:1:", "no object at \"Nowhere\""},
        Outcome{"expect timescale = 0.5\n", ScenarioRunner::kFailed, "test.scn:1:", "found 1"},
        Outcome{"expect volume = 0\n", ScenarioRunner::kFailed, "test.scn:1:", "found 1"},
        Outcome{"expect log never written\n", ScenarioRunner::kFailed,
                "test.scn:1:", "expected a log line containing \"never written\""},
        Outcome{"call RunnerCounter Nope\n", ScenarioRunner::kFailed,
                "test.scn:1:", "RunnerCounter has no operation Nope"},
        Outcome{"locate Nowhere\n", ScenarioRunner::kFailed,
                "test.scn:1:", "no object at \"Nowhere\""},
        Outcome{"drive 1 0\n", ScenarioRunner::kFailed, "test.scn:1:", "no player's car"},
        Outcome{"teleport 1 2 3\n", ScenarioRunner::kFailed, "test.scn:1:", "no player's car"},
        Outcome{"autodrive\n", ScenarioRunner::kBadInput, "test.scn:1: usage: autodrive"},
        Outcome{"autodrive good 1 2\n", ScenarioRunner::kBadInput, "test.scn:1: usage: autodrive"},
        Outcome{"autodrive route 1 2 3\n", ScenarioRunner::kBadInput,
                "test.scn:1: usage: autodrive"},
        Outcome{"autodrive average 0 0 1 1\n", ScenarioRunner::kBadInput,
                "test.scn:1: usage: autodrive"},
        Outcome{"autodrive good 0 0 -5\n", ScenarioRunner::kBadInput,
                "test.scn:1: autodrive good needs a radius"},
        Outcome{"autodrive fly\n", ScenarioRunner::kBadInput, "test.scn:1: usage: autodrive"},
        Outcome{"autodrive route 0 0 10 10\n", ScenarioRunner::kFailed,
                "test.scn:1:", "no player's car"},
        Outcome{"frames 1\ncall \"M 2 Environment/Timer Stop_Timer # a comment\n",
                ScenarioRunner::kBadInput,
                "test.scn:2: unclosed quote: \"M 2 Environment/Timer Stop_Timer # a comment"},
        Outcome{"expect text \"Sign text = x\n", ScenarioRunner::kBadInput,
                "test.scn:1: unclosed quote: \"Sign text = x"}));

TEST_F(ScenarioRunnerTest, FirstFailureEndsTheRun) {
  EXPECT_EQ(run("expect scene = Nope\ncall RunnerCounter Add\n"), ScenarioRunner::kFailed);
  // The Add after the failed line would have made this "1".
  EXPECT_EQ(engine().find("counter_text")->get_component<Text>()->text, "0");
}

// The expectation after Quit is false, so the run can pass only if that line is never judged. No
// frame is needed between the two for the quit to count.
TEST_F(ScenarioRunnerTest, QuitEndsTheRunWithSuccess) {
  add_extra();
  EXPECT_EQ(run("call Extra Quit\nexpect scene = Nope\n"), ScenarioRunner::kPassed) << err.str();
}

// A path that cannot be read and a path that is a folder get different messages. The stream is not
// cleared between the two runs, so each check looks for its own text anywhere in it.
TEST_F(ScenarioRunnerTest, MissingFileIsBadInput) {
  ScenarioRunner runner(*game, hooks, out, err);
  EXPECT_EQ(runner.run_file(dir_ / "nope.scn"), ScenarioRunner::kBadInput);
  EXPECT_THAT(err.str(), HasSubstr("nope.scn: cannot read the scenario file"));
  EXPECT_EQ(runner.run_file(dir_.path()), ScenarioRunner::kBadInput);
  EXPECT_THAT(err.str(), HasSubstr(dir_.path().string() + ": is a folder, not a scenario file"));
}

// Bytes that are not UTF-8 (a key or value typed in another encoding) still give valid JSON,
// read as Latin-1, in this snapshot and in every later one of the same store.
TEST_F(ScenarioRunnerTest, SnapshotsOfTextThatIsNotUtf8AreValidJson) {
  // The byte e9 read as Latin-1 is U+00E9, which is c3 a9 in UTF-8, and ff becomes c3 bf. Label,
  // key and value each carry such a byte, as they could be converted in different places.
  ASSERT_EQ(run("set-pref name string caf\xe9\nset-pref k\xff int 3\nsnapshot one\xe9\n"),
            ScenarioRunner::kPassed)
      << err.str();
  ASSERT_EQ(run("say {pref name}\nsnapshot two\n"), ScenarioRunner::kPassed) << err.str();
  // Output from both runs gathers in the same stream, as snapshot, say line, snapshot. The say
  // line is not JSON, so printed() would throw on it; the lines are split here and only the first
  // and third are parsed.
  std::istringstream lines(out.str());
  std::vector<std::string> got;
  for (std::string l; std::getline(lines, l);) got.push_back(l);
  ASSERT_EQ(got.size(), 3u);
  const auto first = nlohmann::json::parse(got[0]), second = nlohmann::json::parse(got[2]);
  EXPECT_EQ(first["label"], "one\xc3\xa9");
  EXPECT_EQ(first["prefs"]["name"], "caf\xc3\xa9");
  EXPECT_EQ(first["prefs"]["k\xc3\xbf"], 3);
  // The same prefs twice mean that the conversion works on a copy: had it altered the store, or
  // been applied to its own result, the second snapshot would differ.
  EXPECT_EQ(second["prefs"], first["prefs"]);
  EXPECT_EQ(engine().prefs().get_string("name", ""), "caf\xe9");  // stored as written
}

// The log holds the newest lines only; a snapshot after more lines than that says how many it
// no longer has.
TEST_F(ScenarioRunnerTest, ASnapshotAfterAFloodOfLogLinesSaysWhatIsMissing) {
  // Ten lines more than the log keeps in memory, so the oldest are gone by the time of the
  // snapshot.
  for (std::size_t i = 0; i < Log::kMemoryLines + 10; ++i) engine().log().write("flood");
  ASSERT_EQ(run("snapshot\n"), ScenarioRunner::kPassed) << err.str();
  // This copies the array out of the temporary that printed() returns, so it stays valid on the
  // lines below.
  const auto log = printed().at(0)["log"];
  ASSERT_FALSE(log.empty());
  EXPECT_THAT(log[0].get<std::string>(), HasSubstr("earlier log lines not kept"));
  // The one line above the limit is the notice about the missing lines.
  EXPECT_LE(log.size(), Log::kMemoryLines + 1);
}

// --- press --------------------------------------------------------------------------------------

class PressTest : public RunnerFixture {
 protected:
  // The objects are made under Extra because it is kept across the scene load that starts the run.
  // Made on their own, they would not be kept with it.
  void SetUp() override {
    add_extra();
    GameObject& extra = *engine().find("Extra");
    // Makes "Add" ambiguous; kept switched off for clicks.
    engine().create("Add", &extra).add_component<Button>().interactable = false;
    // Has no button, for the case where the object is found but cannot be pressed.
    engine().create("Plain", &extra);
  }
};

// There are four ways to refuse: no such object, more than one match, no button, and a button
// under a hidden parent. Each is a failure of the run and not bad input, because the line itself
// is well formed.
TEST_F(PressTest, PressRefusesWhatItCannotClick) {
  const std::pair<const char*, const char*> cases[] = {
      {"press Nowhere", "no object at \"Nowhere\""},
      {"press Add", "\"Add\" is ambiguous:"},
      {"press Plain", "Extra/Plain has no button"},
      {"press Close", "Canvas/panel/Close is not active"},
  };
  for (auto [line, message] : cases) {
    // The runs share one stream, and without clearing it the text of the first case would stay at
    // the start and break the match below.
    err.str("");
    EXPECT_EQ(run(std::string(line) + "\n"), ScenarioRunner::kFailed) << line;
    EXPECT_THAT(err.str(), StartsWith(std::string("test.scn:1: ") + line)) << line;
    EXPECT_THAT(err.str(), HasSubstr(message)) << line;
  }
  err.str("");
  // Only the message matters here; the status of this same line was checked in the loop.
  run("press Add\n");
  EXPECT_THAT(err.str(),
              AllOf(HasSubstr("\n  Canvas/Add"), HasSubstr("\n  Extra/Add")));  // both listed
  // The full path settles which Add is meant, and the counter shows that the click reached the one
  // on the canvas.
  EXPECT_EQ(run("press Canvas/Add\nexpect text counter_text = 1\n"), ScenarioRunner::kPassed)
      << err.str();
}

// The button is active and found by its full path, so only its interactable flag can be the ground
// for refusal.
TEST_F(PressTest, ButtonThatIsNotInteractableCannotBePressed) {
  EXPECT_EQ(run("press Extra/Add\n"), ScenarioRunner::kFailed);
  EXPECT_THAT(err.str(), HasSubstr("Extra/Add cannot be clicked now"));
}

// --- quoted paths -------------------------------------------------------------------------------

// Stands in for a mission timer: stopping it says so on its text.
class TimerStandIn : public Component {
 public:
  // Needs a Text on the same object, as the result of the lookup is used without a null check.
  void Stop_Timer() { object().get_component<Text>()->text = "stopped"; }
  std::span<const Operation> operations() const override {
    // The table gives the method the name by which a scenario's call and a button's bind reach it.
    // It is static because the returned span only points to it.
    static constexpr std::array ops{op<&TimerStandIn::Stop_Timer>("Stop_Timer")};
    return ops;
  }
};

// A scenario that must pass, with a part of its output. The scenarios that check themselves
// through expect leave that part empty, which matches anything.
struct QuotedCase {
  const char* scenario;
  const char* printed;  // a part of what the run prints ("" for nothing)
};
std::ostream& operator<<(std::ostream& o, const QuotedCase& c) {
  return o << '"' << c.scenario << '"';
}

// A kept mission environment whose names hold spaces, like the city's "M 2 Environment", and a
// car stand-in that prints where it is put.
class QuotedPathTest : public RunnerFixture, public ::testing::WithParamInterface<QuotedCase> {
 protected:
  // Only the environment is marked as kept, and the rest hang below it. The names are chosen to
  // need quotes: spaces would split them into words, and the hash after a space in "Lap #2" would
  // start a comment.
  void SetUp() override {
    GameObject& env = engine().create("M 2 Environment");
    env.set_position({10, 0, 0});
    engine().dont_destroy_on_load(env);
    GameObject& handler = engine().create("Mission_handler", &env);
    // Local to the environment at (10, 0, 0), so the world position is (13, 0, 4), which the
    // teleport and locate cases expect along with the yaw of 90.
    handler.set_local_position({3, 0, 4});
    handler.set_local_euler_angles({0, 90, 0});
    GameObject& timer = engine().create("Timer", &env);
    timer.add_component<Text>().text = "01:30";
    timer.add_component<TimerStandIn>();
    // The button stops the timer, so pressing it can be checked through the timer's text.
    engine().create("Go on", &env).add_component<Button>().bind(timer, "Stop_Timer");
    engine().create("Sign text", &env).add_component<Text>().text = R"(Exit "B" #3)";
    engine().create("Lap #2", &env).set_active(false);
    // Prints into the stream the runner writes to, so a case can check the move as output. The yaw
    // is rounded to a whole degree, which keeps small errors in the angle out of the compared
    // text.
    hooks.teleport = [this](Engine&, const Vec3& p, float yaw) {
      out << "car at " << p.x << ' ' << p.y << ' ' << p.z << " yaw " << std::lround(yaw) << '\n';
      return true;
    };
  }
};

TEST_P(QuotedPathTest, AQuotedPathIsOneWord) {
  EXPECT_EQ(run(GetParam().scenario), ScenarioRunner::kPassed) << err.str();
  EXPECT_THAT(out.str(), HasSubstr(GetParam().printed));
}

// Quotes group words only in paths and keys. After "=", in say and in the value of set-pref the
// text is taken as it stands, so Exit "B" #3 is compared with its quotes and hash. Inside the
// braces of say, a quoted path works as in a command, and the text around the braces is kept.
// Several scenarios have no newline at the end: the last line counts without one.
INSTANTIATE_TEST_SUITE_P(
    Cases, QuotedPathTest,
    ::testing::Values(
        QuotedCase{R"(expect active "M 2 Environment")", ""},
        QuotedCase{R"(expect active "M 2 Environment"/Timer)", ""},  // quotes may close mid-word
        QuotedCase{R"(expect inactive "Lap #2" # a comment after it)", ""},
        QuotedCase{R"(expect text "M 2 Environment/Timer" = 01:30)", ""},
        QuotedCase{R"(expect text "Sign text" = Exit "B" #3)", ""},
        QuotedCase{"call \"M 2 Environment/Timer\" Stop_Timer\n"
                   "expect text \"M 2 Environment/Timer\" = stopped\n",
                   ""},
        QuotedCase{"press \"M 2 Environment/Go on\"\nexpect text Timer = stopped\n", ""},
        QuotedCase{R"(press "Go on")", ""},
        QuotedCase{R"(teleport "M 2 Environment/Mission_handler")", "car at 13 0 4 yaw 90\n"},
        QuotedCase{R"(locate "Mission_handler")",
                   R"("path":"M 2 Environment/Mission_handler","position":[13.0,0.0,4.0])"},
        QuotedCase{R"(say Left: {text "M 2 Environment/Timer"}, {text "Sign text"}.)",
                   "Left: 01:30, Exit \"B\" #3.\n"},
        // Free text keeps its quotes, even a lone one.
        QuotedCase{R"(say A "quote)", "A \"quote\n"},
        QuotedCase{"set-pref \"Pref key\" string 5\" \"screen\"\n"
                   "expect pref \"Pref key\" = 5\" \"screen\"\n"
                   "say {pref \"Pref key\"}\n",
                   "5\" \"screen\"\n"}));

// --- comments -----------------------------------------------------------------------------------

struct CommentCase {
  const char* scenario;
  ScenarioRunner::Status status;
};
std::ostream& operator<<(std::ostream& o, const CommentCase& c) {
  return o << '"' << c.scenario << '"';
}

// A fixture for each scenario, so the preferences and counts of one case do not reach the next.
class CommentTest : public RunnerFixture, public ::testing::WithParamInterface<CommentCase> {};

TEST_P(CommentTest, HashStartsACommentExceptInTexts) {
  EXPECT_EQ(run(GetParam().scenario), GetParam().status) << err.str();
}

// A hash starts a comment at the start of a line or after a space or tab. In "frames 1#2" it does
// neither, so the count is the word 1#2 and the line is bad input. The two kFailed cases show the
// rule for texts: the hash and what follows become part of the expected text, which then does not
// match, whereas a comment there would have let them pass.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommentTest,
    ::testing::Values(
        CommentCase{"# a comment\n   # an indented one\n\nframes 2 # two frames\n",
                    ScenarioRunner::kPassed},
        CommentCase{"frames 2\t# after a tab\n", ScenarioRunner::kPassed},
        CommentCase{"call RunnerCounter Add # once\nexpect text counter_text = 1\n",
                    ScenarioRunner::kPassed},
        // Texts are taken whole, so what set-pref writes, expect pref reads back.
        CommentCase{"set-pref Name string A # B\nexpect pref Name = A # B\n",
                    ScenarioRunner::kPassed},
        CommentCase{"expect text counter_text = 0 # not a comment\n", ScenarioRunner::kFailed},
        CommentCase{"press Add\nexpect log count 1 # not a comment\n", ScenarioRunner::kFailed},
        CommentCase{"frames 1#2\n", ScenarioRunner::kBadInput}));

// A label is free text up to the end of the line, so the hash stays although a space comes before
// it.
TEST_F(ScenarioRunnerTest, SnapshotLabelKeepsItsHash) {
  ASSERT_EQ(run("snapshot lap # 2\n"), ScenarioRunner::kPassed);
  EXPECT_EQ(printed().at(0)["label"], "lap # 2");
}

}  // namespace
}  // namespace dravoline::test

// The drift-point missions played from their start zones by the scripted average and good
// players, to set the missions' time allowances: the car drives to where it drifts, drifts until
// the mission's target is reached, then drives on into the destination. The clock is given an
// hour so that every run ends at the destination.
// Counters: the mission time (game seconds from the start to the destination, as the mission's
// clock counts them), the seconds that the shipped allowance leaves then, the stars that earns,
// and whether the destination judged the run won (1) or not (0).

#include <benchmark/benchmark.h>

#include <functional>
#include <optional>
#include <vector>

#include "app/autodrive/AverageDriver.h"
#include "app/autodrive/GoodDriver.h"
#include "app/autodrive/RouteDriver.h"
#include "missions/Balls_creatrot.h"
#include "missions/Distance_calculator.h"
#include "missions/Handle_checkPoint.h"
#include "missions/Mission_handler.h"
#include "missions/Timer.h"
#include "platform/core/Assets.h"
#include "scenes/MissionData.h"
#include "support/DriftRun.h"
#include "support/GameFixture.h"
#include "support/TrackShape.h"

namespace dravoline {
namespace {

using namespace test;
using namespace autodrive;

constexpr int kClock = 3600;

struct Plan {
  int mission;
  int track;                   // -1 in the streets, else the track the mission begins on
  std::vector<Vec2> approach;  // from the start zone to where the car drifts
  Vec2 circle{0, 0};           // the good player's circle in the streets
  float radius = 20;
  std::vector<Vec2> block;  // the average player's loop in the streets
  Vec2 leave_at;            // with the target reached, the car leaves the drift here
  std::vector<Vec2> exit;   // and drives this way into the destination
  // The average player's way to its block, where it leaves it, and on to the destination.
  std::vector<Vec2> average_approach = {};
  Vec2 average_leave = {0, 0};
  Vec2 destination = {0, 0};
  Vec2 average_corner = {0, 0};  // the average player's turn on the way there
};

const std::vector<Plan>& plans() {
  static const std::vector<Plan> all{
      // Mission 2: the open square south-east of the zone for the good player, the block north of
      // the city's middle for the average one; the destination is the north-east corner.
      {1,
       -1,
       {{-46, -138}, {-20, -138}, {-20, -184}},
       {0, -184},
       20,
       {{-46, 138}, {-46, 230}, {46, 230}, {46, 138}},
       {0, -164},
       {{0, -164}, {10, -138}, {230, -138}, {230, 230}},
       {{-46, -138}, {-46, 130}},
       {20, 230},
       {230, 230},
       {125, 230}},
      // Mission 5, the race: the same square for the good player, the block west of the zone for
      // the average one (clear of the harbour road); the destination is the south-west corner.
      {4,
       -1,
       {{-138, -46}, {-138, -138}, {-20, -138}, {-20, -184}},
       {0, -184},
       20,
       {{-138, -46}, {-138, -138}, {-230, -138}, {-230, -46}},
       {0, -204},
       {{0, -204}, {-10, -230}, {-230, -230}},
       {{-138, -46}, {-138, -54}},
       {-180, -138},
       {-230, -230},
       {-230, -138}},
      // Missions 7-9: round the island, then through the bay's opening.
      {6, 0, {}, {}, 0, {}, {-462, 75}, {{-462, 75}, {-468, 100}, {-489, 100}}},
      {7, 1, {}, {}, 0, {}, {462, -65}, {{462, -65}, {468, -90}, {489, -90}}},
      {8, 2, {}, {}, 0, {}, {75, 462}, {{75, 462}, {100, 468}, {100, 489}}},
  };
  return all;
}

struct Result {
  int mission_time = -1;  // seconds on the clock
  bool won = false;
};

using Steer = std::function<CarInput(const CarView&)>;

template <class D>
Steer steer(D driver) {
  return [d = std::move(driver)](const CarView& v) mutable { return d.next(v); };
}

Result play(const Plan& p, bool good) {
  GameFixture fx({}, "GamePlay");
  fx.start();
  fx.seconds(2.2);
  canvas_handler& play = *canvas_handler::instance;
  GameObject& env = *play.mission_environment[static_cast<std::size_t>(p.mission)];
  Timer& timer = *env.find_child("Timer")->get_component<Timer>();
  timer.CountDown = kClock;
  const float target =
      env.find_child("Mission_handler")->get_component<Mission_handler>()->TargtDriftAmount;
  CarController& car = *play.player_controller();
  put_car(fx, play.M_Assign_obj[static_cast<std::size_t>(p.mission)]->position() + Vec3{0, 0.6f, 0},
          0);
  fx.seconds(8.1);
  play.Go();
  fx.seconds(2.05);

  Steer drift;
  if (p.track >= 0) {
    const TrackShape t = TrackShape::of(fx.engine(), p.track);
    drift =
        good ? steer(GoodDriver(t.centre, glm::length(t.island_half) + 8))
             : steer(AverageDriver(LapDriver::round_island(t.centre, t.island_half, t.fence_half)));
  } else {
    drift = good ? steer(GoodDriver(p.circle, p.radius)) : steer(AverageDriver(p.block));
  }
  std::optional<RouteDriver> route;
  if (!p.approach.empty()) {
    // The average player's block lies north: up the zone's street to its first corner.
    route.emplace(good ? p.approach : p.average_approach);
  }
  enum class Phase { approach, drift, leave } phase = route ? Phase::approach : Phase::drift;
  const double give_up = fx.engine().time().time() + 2 * kClock;
  while (canvas_handler::mission_continue && !canvas_handler::Mission_Completed_bool &&
         fx.engine().time().time() < give_up) {
    const CarView view = CarView::of(car, fx.engine().time().time());
    if (phase == Phase::approach && route->done()) phase = Phase::drift;
    const Vec2 leave = good || p.track >= 0 ? p.leave_at : p.average_leave;
    if (phase == Phase::drift && play.DriftAmountForMission >= target &&
        glm::length(view.position - leave) < 10) {
      std::vector<Vec2> exit = p.exit;
      exit[0] = leave;
      if (!good && p.track < 0) exit = {leave, p.average_corner, p.destination};
      route.emplace(exit, LapPace{50, 20, 12});
      phase = Phase::leave;
    }
    car.set_external_input(phase == Phase::drift ? drift(view) : route->next(view));
    fx.frames(1);
  }
  fx.seconds(1.1);  // the destination's verdict
  return {kClock - timer.CountDown,
          canvas_handler::Mission_Completed_bool && play.M_complete_Panel->active_self()};
}

void BM_MissionRun(benchmark::State& state) {
  const Plan& p = plans()[static_cast<std::size_t>(state.range(0))];
  const bool good = state.range(1) != 0;
  const MissionSet data = load_missions(assets_file("missions.json"));
  const int allowance = data[static_cast<std::size_t>(p.mission)].timer->allowance;
  for (auto _ : state) {
    const Result r = play(p, good);
    const int left = allowance - r.mission_time;
    state.counters["mission"] = p.mission + 1;
    state.counters["mission_s"] = r.mission_time;
    state.counters["allowance_s"] = allowance;
    state.counters["left_s"] = left;
    state.counters["stars"] = left < 0 ? 0 : Mission_handler::stars_for(left);
    state.counters["won"] = r.won;
  }
}

// The missions won by driving: the scripted driver at a good player's pace and at an average
// one's, along the streets (through the checkpoints, past the gifts, after the suspect, to each
// chase box in turn), and for the race like the drift missions above.
struct Pace {
  float cruise, corner;
};
constexpr Pace kGoodPace{85, 40}, kAveragePace{40, 18};

struct DriveRun {
  int mission;
  std::vector<Vec2> route;  // empty for the chase boxes: the driver heads for each box in turn
  Pace good = kGoodPace, average = kAveragePace;
};

const std::vector<DriveRun>& drive_runs() {
  static const std::vector<DriveRun> all{
      {0, {{-138, -138}, {-138, 138}, {46, 138}, {46, 30}}},
      {2,
       {{46, -138},
        {138, -138},
        {138, -46},
        {46, -46},
        {46, -138},
        {138, -138},
        {138, -46},
        {46, -46},
        {46, -138},
        {138, -138},
        {138, -46},
        {46, -46}},
       kGoodPace,
       {55, 25}},  // an average chaser still has to be quicker than the suspect
      {3, {{138, -138}, {138, -46}, {-46, -46}, {-46, 24}}, {45, 25}, {40, 22}},
      {5, {{46, -46}, {46, 138}, {138, 138}, {138, 100}}},
      {9, {}},
  };
  return all;
}

Result drive_mission(const DriveRun& run, Pace pace) {
  GameFixture fx({}, "GamePlay");
  fx.start();
  fx.seconds(2.2);
  canvas_handler& play = *canvas_handler::instance;
  GameObject& env = *play.mission_environment[static_cast<std::size_t>(run.mission)];
  Timer& timer = *env.find_child("Timer")->get_component<Timer>();
  timer.CountDown = kClock;
  CarController& car = *play.player_controller();
  put_car(fx,
          play.M_Assign_obj[static_cast<std::size_t>(run.mission)]->position() + Vec3{0, 0.6f, 0},
          0);
  fx.seconds(8.1);
  play.Go();
  fx.seconds(2.05);
  const LapPace lap{pace.cruise, pace.corner, 14};
  std::optional<RouteDriver> route;
  if (!run.route.empty()) route.emplace(run.route, lap);
  // The chase boxes lie on the open square north of the zone: up the street into it first.
  std::optional<RouteDriver> approach;
  if (run.route.empty()) approach.emplace(std::vector<Vec2>{{46, -230}, {0, -230}, {0, -190}}, lap);
  GameObject* box = nullptr;
  const double give_up = fx.engine().time().time() + kClock;
  while (canvas_handler::mission_continue && !canvas_handler::Mission_Completed_bool &&
         fx.engine().time().time() < give_up) {
    const CarView view = CarView::of(car, fx.engine().time().time());
    CarInput in{0, 0, 1, 0};
    if (route) {
      in = route->next(view);
    } else if (approach && !approach->done()) {
      in = approach->next(view);
    } else {
      auto* creator = env.get_component<Balls_creatrot>();
      if (creator->checkpoint != box || !route) {
        box = creator->checkpoint;
        if (box) {
          const Vec3 b = box->position();
          approach.reset();
          route.emplace(std::vector<Vec2>{view.position, {b.x, b.z}}, lap);
        }
      }
      if (route) in = route->next(view);
    }
    if (run.route.empty() && route && route->done()) route.reset();
    car.set_external_input(in);
    fx.frames(1);
  }
  fx.seconds(2.1);  // the mission's own delay before its report
  return {kClock - timer.CountDown,
          canvas_handler::Mission_Completed_bool && play.M_complete_Panel->active_self()};
}

int stars_of(int mission, int left) {
  if (left < 0) return 0;
  if (mission == 0) return Handle_checkPoint::stars_for(left);
  if (mission == 2) return Distance_calculator::catch_stars(left);
  return Mission_handler::stars_for(left);
}

void BM_DriveMissionRun(benchmark::State& state) {
  const DriveRun& run = drive_runs()[static_cast<std::size_t>(state.range(0))];
  const bool good = state.range(1) != 0;
  const MissionSet data = load_missions(assets_file("missions.json"));
  const int allowance = data[static_cast<std::size_t>(run.mission)].timer->allowance;
  for (auto _ : state) {
    const Result r = drive_mission(run, good ? run.good : run.average);
    const int left = allowance - r.mission_time;
    state.counters["mission"] = run.mission + 1;
    state.counters["mission_s"] = r.mission_time;
    state.counters["allowance_s"] = allowance;
    state.counters["left_s"] = left;
    state.counters["stars"] = stars_of(run.mission, left);
    state.counters["won"] = r.won;
  }
}

BENCHMARK(BM_DriveMissionRun)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}})
    ->ArgNames({"run", "good"})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

BENCHMARK(BM_MissionRun)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}})
    ->ArgNames({"plan", "good"})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace dravoline

// The play scene's three race cars, activated together, driving their route for 150 s of game
// time on real physics, per handling mode. Counters per car (RaceCar1 … RaceCar3): the first
// full lap in game seconds (-1 when it never finished one), the metres it covered per minute,
// the longest stretch it stood still (below 3 km/h), the waypoints it reached, how near it came
// to another race car (m, centre to centre) and how often it backed out of being stuck.

#include <benchmark/benchmark.h>

#include <string>

#include "support/GameFixture.h"
#include "support/RaceRun.h"

namespace dravoline {
namespace {

constexpr double kSeconds = 150;

void BM_RaceCars(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0));
  std::array<test::RaceCarRun, 3> runs{};
  for (auto _ : state) {
    test::GameFixture fx({}, "GamePlay");
    fx.start();
    runs = test::race(fx, mode, kSeconds, false);
  }
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const std::string car = "RaceCar" + std::to_string(i + 1) + "_";
    state.counters[car + "lap_s"] = runs[i].lap_s;
    state.counters[car + "m_per_min"] = runs[i].metres_per_minute();
    state.counters[car + "still_s"] = runs[i].longest_still_s;
    state.counters[car + "waypoints"] = runs[i].reached;
    state.counters[car + "closest_m"] = runs[i].closest_m;
    state.counters[car + "recoveries"] = runs[i].recoveries;
  }
}

// Drift (the play scene's own mode), simulator, racing, semi-arcade and fun.
BENCHMARK(BM_RaceCars)
    ->ArgName("mode")
    ->Arg(3)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace dravoline

// Drift points a scripted average player and a scripted good player earn in the play scene, for
// setting the drift missions' time allowances. Each case puts the car down (a block of the
// city for the average driver, an open square for the good one, or a drift track's entry
// point) and drives for 20 minutes of game time.
// Counters: points a second of game time over the whole drive and over its first five minutes,
// the game seconds until each total was reached, the slowest speed after the first ten seconds
// and, on a track, how close the car's centre came to the island and to the fence.
// The wall time is that of the whole drive.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>

#include "app/autodrive/AverageDriver.h"
#include "app/autodrive/GoodDriver.h"
#include "platform/core/Assets.h"
#include "scenes/CityLayout.h"
#include "support/CityCourses.h"
#include "support/DriftRun.h"
#include "support/GameFixture.h"
#include "support/TrackShape.h"

namespace dravoline {
namespace {

using namespace test;
using namespace autodrive;

constexpr std::array kTotals{1000, 1500, 2500, 3500, 4000, 4500, 5500, 6000};
constexpr double kLongest = 1200;

constexpr float kIslandMargin = 8;  // the good driver's circle clears the island's corners by this

void report(benchmark::State& state, const DriftRun& run) {
  state.counters["pts_per_s"] = run.rate();
  state.counters["pts_per_s_300"] = run.points_by(300) / 300.0;
  state.counters["min_kmh"] = run.min_kmh;
  for (int total : kTotals) state.counters["s_to_" + std::to_string(total)] = run.time_to(total);
}

// On a track: how close the car came to the island and to the fence, metres.
struct Clearance {
  TrackShape track;
  float island = 1e9f, fence = 1e9f;
  void operator()(const CarView& car) {
    island = std::min(island, track.island_gap(car.position));
    fence = std::min(fence, track.fence_gap(car.position));
  }
  void report(benchmark::State& state) const {
    state.counters["island_gap_m"] = island;
    state.counters["fence_gap_m"] = fence;
  }
};

template <class Place>
void run_case(benchmark::State& state, Place place) {
  for (auto _ : state) {
    GameFixture fx({}, "GamePlay");
    fx.start();
    fx.seconds(2.2);  // the loading cover
    report(state, place(fx));
  }
}

void BM_AverageStreet(benchmark::State& state) {
  run_case(state, [](GameFixture& fx) {
    const CityCourses city = CityCourses::of(load_city_layout(assets_file("city.json")));
    CarController& car = put_car(fx, city.block_start(), city.block_start_yaw());
    AverageDriver driver(city.block);
    return drive(fx, car, driver, kLongest);
  });
}

void BM_GoodStreet(benchmark::State& state) {
  run_case(state, [](GameFixture& fx) {
    const CityCourses city = CityCourses::of(load_city_layout(assets_file("city.json")));
    CarController& car = put_car(fx, city.square_start(), city.square_start_yaw());
    GoodDriver driver(city.square, city.square_radius);
    return drive(fx, car, driver, kLongest);
  });
}

void BM_AverageTrack(benchmark::State& state) {
  run_case(state, [&](GameFixture& fx) {
    const TrackShape t = TrackShape::of(fx.engine(), static_cast<int>(state.range(0)));
    CarController& car = put_car(fx, t.entry, t.entry_yaw);
    AverageDriver driver(LapDriver::round_island(t.centre, t.island_half, t.fence_half));
    Clearance near{t};
    const DriftRun run = drive(fx, car, driver, kLongest, std::ref(near));
    near.report(state);
    return run;
  });
}

void BM_GoodTrack(benchmark::State& state) {
  run_case(state, [&](GameFixture& fx) {
    const TrackShape t = TrackShape::of(fx.engine(), static_cast<int>(state.range(0)));
    CarController& car = put_car(fx, t.entry, t.entry_yaw);
    GoodDriver driver(t.centre, glm::length(t.island_half) + kIslandMargin);
    Clearance near{t};
    const DriftRun run = drive(fx, car, driver, kLongest, std::ref(near));
    near.report(state);
    return run;
  });
}

BENCHMARK(BM_AverageStreet)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_AverageTrack)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_GoodStreet)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_GoodTrack)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace dravoline

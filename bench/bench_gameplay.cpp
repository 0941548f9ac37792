// One headless frame of the whole play scene: the city, the player's car and the three race
// cars all driving, the heads-up display and drift scoring. The "budget_pct" counter is the
// share of a 60 Hz frame (16.7 ms) that the frame takes, in per cent.

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>

#include "app/Game.h"
#include "gameplay/canvas_handler.h"
#include "platform/vehicle/CarController.h"

namespace dravoline {
namespace {

void BM_GamePlayFrame(benchmark::State& state) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("dravoline-bench-" + std::to_string(::getpid()));
  {
    GameOptions opts;
    opts.data_dir = dir;
    opts.first_scene = "GamePlay";
    Game game(opts);
    game.start();
    Engine& e = game.engine();
    for (int i = 0; i < 150; ++i) e.frame(1.0 / 60);
    canvas_handler& play = *canvas_handler::instance;
    for (GameObject* rc : play.RaceCar) rc->set_active(true);
    play.player_controller()->set_external_input({0.8f, 0.3f, 0, 0});  // round and round
    for (int i = 0; i < 60; ++i) e.frame(1.0 / 60);
    for (auto _ : state) e.frame(1.0 / 60);
    // Seconds a frame over the 1/60 s budget, in per cent.
    state.counters["budget_pct"] =
        benchmark::Counter(static_cast<double>(state.iterations()) / 60.0 / 100.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_GamePlayFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dravoline

// One headless frame of the whole play scene: the city, the player's car and the three race
// cars all driving, the heads-up display and drift scoring, with 0, 4, 16 or 64 further AI cars
// on the race route. Counters:
//   x_realtime        game seconds run per second of CPU: how many times faster than real time
//   allocs_per_frame  heap allocations a frame (this program counts them with its own new)

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "app/Game.h"
#include "gameplay/canvas_handler.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/AiDriver.h"
#include "platform/vehicle/CarController.h"
#include "scenes/CarFactory.h"
#include "scenes/CarLights.h"
#include "scenes/CarTemplates.h"
#include "world/AiReset.h"

namespace {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t n) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// GCC takes the pairing of this new with free for a mismatch once both are inlined.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
#pragma GCC diagnostic pop

namespace dravoline {
namespace {

// Further opponents on the race cars' route, spread round it: each starts at another waypoint,
// in one of the three lanes at the race car's pace for that lane, so a lane's cars keep apart.
void add_extra_ai_cars(Engine& e, canvas_handler& play, int count) {
  const AiDriver& first = *play.RaceCar[0]->get_component<AiDriver>();
  const std::vector<GameObject*> route = first.waypoints;
  constexpr float kLanes[3] = {-6, 0, 6};
  constexpr float kBack[3] = {8, 18, 28};
  e.begin_batch();
  for (int i = 0; i < count; ++i) {
    const int lane = i % 3;
    const int start = 1 + (i / 3) % static_cast<int>(route.size() - 1);
    const int look = i % kCarCount;
    GameObject& car = e.create("ExtraCar" + std::to_string(i));
    build_car_model(car, look);
    add_car_lights(car, look);
    add_car_physics(car, look, false);
    auto& driver = car.add_component<AiDriver>();
    driver.waypoints = route;
    std::rotate(driver.waypoints.begin(), driver.waypoints.begin() + start, driver.waypoints.end());
    driver.target_speed_kmh = 70.0f + 8.0f * static_cast<float>(lane);
    driver.lane_offset_m = kLanes[lane];
    driver.start_back_m = kBack[(i / 33) % 3];
    driver.corner_radius_m = 12;
    driver.on_reset = reset_ai_car;
    reset_ai_car(driver);
  }
  e.end_batch();
}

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
    add_extra_ai_cars(e, play, static_cast<int>(state.range(0)));
    // Round and round at a crossing south-west of the start zones, clear of missions and fires.
    play.Player->get_component<Rigidbody>()->teleport({-92, 0.5f, -184}, identity_quat());
    play.player_controller()->set_external_input({0.8f, 0.3f, 0, 0});
    for (int i = 0; i < 60; ++i) e.frame(1.0 / 60);
    const long before = allocations.load();
    for (auto _ : state) e.frame(1.0 / 60);
    const double frames = static_cast<double>(state.iterations());
    state.counters["x_realtime"] = benchmark::Counter(frames / 60.0, benchmark::Counter::kIsRate);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations.load() - before) / std::max(1.0, frames);
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_GamePlayFrame)
    ->ArgName("extra_ai")
    ->Arg(0)
    ->Arg(4)
    ->Arg(16)
    ->Arg(64)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dravoline

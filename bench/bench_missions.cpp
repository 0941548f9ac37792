// One headless frame of the play scene in free roam and with a mission running (its timer
// ticking, its destination armed, drift points counted for it), side by side, so that the
// mission's own share of a frame shows as the ratio of the two. "budget_pct" is the share of a
// 60 Hz frame (16.7 ms) that the frame takes, in per cent.

#include <benchmark/benchmark.h>

#include "gameplay/canvas_handler.h"
#include "missions/Timer.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/CarController.h"
#include "support/GameFixture.h"

namespace dravoline {
namespace {

void BM_PlayFrame(benchmark::State& state, bool mission) {
  test::GameFixture fx({}, "GamePlay");
  fx.start();
  Engine& e = fx.engine();
  fx.frames(150);
  canvas_handler& play = *canvas_handler::instance;
  CarController& car = *play.player_controller();
  if (mission) {
    // A clock that outlasts the measurement, then into mission 2's zone, through the panel's
    // wait, and go.
    play.mission_environment[1]->find_child("Timer")->get_component<Timer>()->CountDown = 3600;
    car.body()->teleport(play.M_Assign_obj[1]->position() + Vec3{0, 0.6f, 0}, identity_quat());
    fx.frames(8 * 60 + 10);
    play.Go();
    fx.frames(3 * 60);
    if (!canvas_handler::mission_continue) state.SkipWithError("the mission did not start");
  }
  car.set_external_input({0.8f, 0.3f, 0, 0});  // round and round
  fx.frames(60);
  for (auto _ : state) e.frame(1.0 / 60);
  state.counters["budget_pct"] =
      benchmark::Counter(static_cast<double>(state.iterations()) / 60.0 / 100.0,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(BM_PlayFrame, free_roam, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PlayFrame, mission_running, true)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dravoline

// Cost of one physics step of the play scene's kind: 10 cars driving (raycast wheels, tyre
// forces, the drift-step hook) on a ground with 200 static boxes, stepped through the engine.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/vehicle/CarBuilder.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/VehicleSettings.h"

namespace {

using namespace dravoline;

void BM_PhysicsStepTenCars(benchmark::State& state) {
  Engine engine;
  VehicleSettings::of(engine).set_handling_mode(VehicleSettings::drift);
  PhysicsWorld& world = engine.add_system<PhysicsWorld>(engine);
  GameObject& ground = engine.create("Ground");
  ground.set_position({0, -0.5f, 0});
  ground.add_component<BoxCollider>().size = {1000, 1, 1000};
  // Kerbs, walls and blocks in a grid around the cars' circles.
  for (int i = 0; i < 200; ++i) {
    GameObject& b = engine.create("Block" + std::to_string(i));
    b.set_position({-150.0f + 15.0f * static_cast<float>(i % 20), 1,
                    -60.0f + 12.0f * static_cast<float>(i / 20)});
    b.add_component<BoxCollider>().size = {3, 2, 3};
  }
  for (int i = 0; i < 10; ++i) {
    GameObject& root = engine.create("Car" + std::to_string(i));
    root.set_position({-135.0f + 30.0f * static_cast<float>(i), 0, 80});
    CarController& car = CarBuilder::build(root);
    car.set_external_input({0.6f, 0.4f, 0, 0});  // sliding circles in drift mode
  }
  for (int i = 0; i < 150; ++i) engine.frame(0.02);  // under way

  const long before = world.step_count();
  for (auto _ : state) engine.frame(0.02);  // one fixed step per frame
  if (world.step_count() - before != static_cast<long>(state.iterations()))
    state.SkipWithError("not one physics step per frame");
  state.counters["steps/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PhysicsStepTenCars)->Unit(benchmark::kMicrosecond);

}  // namespace

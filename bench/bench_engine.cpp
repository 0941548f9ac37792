// Cost of the engine's frame with many updating objects, with many scheduled calls waiting, and
// of scheduling and cancelling a call.

#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "platform/core/Engine.h"

namespace {

using dravoline::Component;
using dravoline::Engine;
using dravoline::Operation;

constexpr double kFrame = 1.0 / 60.0;

// Turns its object a little each frame: a typical small per-frame behaviour.
class Spinner : public Component {
 public:
  void update() override {
    angle_ += static_cast<float>(time().delta_time()) * 90.0f;
    object().set_local_euler_angles({0, angle_, 0});
  }

 private:
  float angle_ = 0;
};

class Ticker : public Component {
 public:
  int ticks = 0;
  void Tick() { ++ticks; }
  std::span<const Operation> operations() const override {
    static constexpr std::array ops{dravoline::op<&Ticker::Tick>("Tick")};
    return ops;
  }
};

void BM_FrameThousandUpdatingObjects(benchmark::State& state) {
  Engine engine;
  for (int i = 0; i < 1000; ++i)
    engine.create("Object" + std::to_string(i)).add_component<Spinner>();
  engine.frame(kFrame);  // starts everything
  for (auto _ : state) engine.frame(kFrame);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FrameThousandUpdatingObjects);

void BM_FrameTenThousandPendingCalls(benchmark::State& state) {
  Engine engine;
  auto& ticker = engine.create("Ticker").add_component<Ticker>();
  for (int i = 0; i < 10000; ++i) ticker.invoke("Tick", 1e6 + i);  // none comes due
  engine.frame(kFrame);
  for (auto _ : state) engine.frame(kFrame);
  if (ticker.ticks != 0 || engine.scheduler().size() != 10000)
    state.SkipWithError("a call came due");
}
BENCHMARK(BM_FrameTenThousandPendingCalls);

// Schedule one call and cancel it by name, with range(0) other calls pending.
void BM_ScheduleAndCancel(benchmark::State& state) {
  Engine engine;
  auto& ticker = engine.create("Ticker").add_component<Ticker>();
  auto& other = engine.create("Other").add_component<Ticker>();
  for (int64_t i = 0; i < state.range(0); ++i) other.invoke("Tick", 1e6);
  for (auto _ : state) {
    ticker.invoke("Tick", 5.0);
    ticker.cancel_invoke("Tick");
  }
  if (ticker.is_invoking("Tick")) state.SkipWithError("cancel left the call pending");
}
BENCHMARK(BM_ScheduleAndCancel)->Arg(0)->Arg(10000);

}  // namespace

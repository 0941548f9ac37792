// Loading and building the play scene's city: the shipped one beside the largest city file that
// passes the checks (100 × 100 blocks, 1,000 ramps, 1,000 helicopters, 1,000 fires). The
// largest must stay well under a second; the ratio to the shipped city shows what its size costs.
//
//   ./build/release/bench/bench_city_load

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/JsonFile.h"
#include "platform/physics/PhysicsWorld.h"
#include "scenes/CityBuilder.h"
#include "scenes/CityLayout.h"

namespace {

using namespace dravoline;

// The shipped city grown to every limit, in a file of this process.
std::filesystem::path largest_city() {
  nlohmann::json doc = read_json_file(assets_file("city.json"));
  doc["grid"]["blocks_x"] = kCityMaxBlocks;
  doc["grid"]["blocks_z"] = kCityMaxBlocks;
  auto& ramps = doc["ramps"];
  while (ramps.size() < kCityMaxRamps) {
    nlohmann::json r = ramps[0];
    r["position"][0] = -92.0 + 92.0 * static_cast<double>(ramps.size() % 100);
    r["position"][2] = -100.0 + 92.0 * static_cast<double>(ramps.size() / 100);
    ramps.push_back(r);
  }
  for (const char* list : {"helicopters", "fires"}) {
    auto& a = doc[list];
    while (a.size() < kCityMaxProps) {
      nlohmann::json p = a[0];
      p[0] = p[0].get<double>() + 7.0 * static_cast<double>(a.size());
      a.push_back(p);
    }
  }
  const auto file = std::filesystem::temp_directory_path() /
                    ("dravoline-largest-city-" + std::to_string(::getpid()) + ".json");
  std::ofstream(file) << doc.dump();
  return file;
}

void load_and_build(benchmark::State& state, const std::filesystem::path& file) {
  for (auto _ : state) {
    const CityLayout layout = load_city_layout(file);
    auto e = std::make_unique<Engine>();
    e->add_system<PhysicsWorld>(*e);
    e->begin_batch();
    benchmark::DoNotOptimize(build_city(*e, layout));
    e->end_batch();
    state.PauseTiming();  // tearing the scene down is not loading it
    e.reset();
    state.ResumeTiming();
  }
}

void BM_CityShipped(benchmark::State& state) {
  load_and_build(state, assets_file("city.json"));
}
BENCHMARK(BM_CityShipped)->Unit(benchmark::kMillisecond);

void BM_CityLargestThatPasses(benchmark::State& state) {
  const auto file = largest_city();
  load_and_build(state, file);
  std::filesystem::remove(file);
}
BENCHMARK(BM_CityLargestThatPasses)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

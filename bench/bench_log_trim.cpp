// Attaching the log to a file left far over its cap by an earlier run: the trim reads only the
// file's tail, so a 200 MB log costs what a log at its cap costs, in time and in peak memory
// (counter peak_growth_MB, from the process's high-water mark).
//
//   ./build/release/bench/bench_log_trim

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Log.h"

namespace {

using dravoline::Log;

long peak_kb() {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

void write_log(const std::filesystem::path& file, long megabytes) {
  std::string chunk;
  while (chunk.size() < (1 << 20)) chunk += "HandleInterstitialLoaded event received 1234567\n";
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  for (long i = 0; i < megabytes; ++i) out << chunk;
}

void BM_AttachOversizedLog(benchmark::State& state) {
  const auto file = std::filesystem::temp_directory_path() /
                    ("dravoline-bench-log-" + std::to_string(::getpid()) + ".txt");
  long growth = 0;
  for (auto _ : state) {
    state.PauseTiming();
    write_log(file, state.range(0));
    const long before = peak_kb();
    state.ResumeTiming();
    Log log;
    log.attach_file(file);
    state.PauseTiming();
    growth = std::max(growth, peak_kb() - before);
    state.ResumeTiming();
  }
  state.counters["peak_growth_MB"] = static_cast<double>(growth) / 1024;
  std::filesystem::remove(file);
}
BENCHMARK(BM_AttachOversizedLog)->Arg(2)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

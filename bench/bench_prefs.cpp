// Cost of one preferences write (committed, on a real file) and one read.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "platform/core/Log.h"
#include "platform/store/PrefsStore.h"

namespace {

using dravoline::Log;
using dravoline::PrefsStore;

// Owns a new directory that its destructor deletes with its contents. Declare it before the store,
// so that reverse destruction order ends the store first.
class TempFolder {
 public:
  TempFolder() {
    std::random_device rd;
    // An existing directory makes create_directory return false, and another number is drawn;
    // other failures throw.
    do {
      path_ = std::filesystem::temp_directory_path() /
              ("dravoline-bench-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    } while (!std::filesystem::create_directory(path_));
  }
  ~TempFolder() {
    // With an error code, a failed removal doesn't throw out of the destructor, which would end
    // the program.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::filesystem::path file() const { return path_ / "prefs.sqlite3"; }

 private:
  std::filesystem::path path_;
};

void BM_PrefsSetInt(benchmark::State& state) {
  TempFolder dir;
  Log log;
  auto store = PrefsStore::open(dir.file(), log);
  int value = 0;
  // Counting up makes each write differ from the last.
  for (auto _ : state) store->set_int("DriftCount", ++value);
  // Checked after the loop, so lines logged during the writes count too.
  if (store->in_memory() || !log.lines().empty())
    state.SkipWithError("store did not run on its file");
}
BENCHMARK(BM_PrefsSetInt);

void BM_PrefsGetInt(benchmark::State& state) {
  TempFolder dir;
  Log log;
  auto store = PrefsStore::open(dir.file(), log);
  // StarM1 to StarM50 join DriftCount, so the timed read looks up one key among 51.
  for (int i = 0; i < 50; ++i) store->set_int("StarM" + std::to_string(i + 1), 4);
  store->set_int("DriftCount", 1234);
  for (auto _ : state) benchmark::DoNotOptimize(store->get_int("DriftCount", 100));
  if (store->in_memory() || !log.lines().empty())
    state.SkipWithError("store did not run on its file");
}
BENCHMARK(BM_PrefsGetInt);

}  // namespace

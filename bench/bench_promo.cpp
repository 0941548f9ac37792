// The banner feed's selections over a 10,000-entry feed (goal: at most 5 ms), beside the floor
// of reading the same entries once; and a reset of the main banners against a real feed server
// (goal: no request and no file read), beside a bare engine frame.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>

#include "feed_server/FeedServer.h"
#include "platform/core/Engine.h"
#include "platform/net/Fetcher.h"
#include "promo/FeedSelection.h"
#include "promo/Vrel_Manager.h"

namespace {

using namespace dravoline;
namespace fs = std::filesystem;

// Builds the same n entries on each call. Screens come out in ascending blocks because i * 9 / n
// is whole-number division: with n = 10000, entry 1111 gives 9999 / 10000 = 0 and so screen 1,
// entry 1112 gives screen 2, and entry 9999 gives screen 9. Codes cycle through the digits 0 to 9.
std::vector<promo::FeedEntry> big_feed(std::size_t n) {
  std::vector<promo::FeedEntry> out;
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    promo::FeedEntry e;
    e.screen =
        static_cast<int>(i * 9 / n) + 1;  // screens 1..9 in order, as the selection sees them
    e.code = std::string(1, static_cast<char>('0' + i % 10));
    const std::string family = i % 2 ? "com.morvade.game" : "com.tarnix.game";
    e.adurl = "https://play.example/store/apps/details?id=" + family + std::to_string(i);
    e.imgurl = "http://127.0.0.1:8631/banners/banner" + std::to_string(i) + ".png?" +
               std::to_string(i % 97);
    out.push_back(std::move(e));
  }
  return out;
}

// Odd entries of big_feed carry the com.morvade.game family, so only the odd numbers here name
// one: i = 0 gives 1 and i = 2 gives 75, while i = 1 gives 38, an even entry of the other family.
// Ten of the 20 names match, the highest being 667.
const std::vector<std::string> kInstalled = [] {
  std::vector<std::string> v;
  for (int i = 0; i < 20; ++i) v.push_back("com.morvade.game" + std::to_string(i * 37 + 1));
  return v;
}();

void BM_ReadEntriesFloor(benchmark::State& state) {
  const auto entries = big_feed(10000);
  for (auto _ : state) {
    std::size_t n = 0;
    // The text "own" occurs in none of the addresses, so each find reads its string to the end and
    // n finishes at 10,000.
    for (const auto& e : entries) n += e.adurl.find("own") == std::string::npos;
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_ReadEntriesFloor)->Unit(benchmark::kMillisecond);

void BM_MainSelection10000(benchmark::State& state) {
  const auto entries = big_feed(10000);
  // The slots live outside the timed loop, so what one selection writes is there for the next to
  // read. Reading an unset slot through the map creates it with 0.
  std::map<int, int> slots;
  promo::MainRules rules;
  rules.bundle_id = "com.Plovix.Dravoline";
  rules.installed = &kInstalled;
  rules.remember = {true, true, true, true, true};
  rules.read_slot = [&](int s) { return slots[s]; };
  rules.write_slot = [&](int s, int v) { slots[s] = v; };
  for (auto _ : state) benchmark::DoNotOptimize(promo::select_main(entries, rules, {}));
}
BENCHMARK(BM_MainSelection10000)->Unit(benchmark::kMillisecond);

void BM_BackscreenCollection10000(benchmark::State& state) {
  const auto entries = big_feed(10000);
  for (auto _ : state) {
    std::vector<std::string> urls, imgs;
    promo::collect_backscreen(entries, kInstalled, false, urls, imgs);
    // The fixed seed, set anew in each iteration, makes every iteration shuffle with the same
    // random sequence.
    std::mt19937 rng(7);
    promo::shuffle_in_step(urls, imgs, rng);
    benchmark::DoNotOptimize(urls.data());
  }
}
BENCHMARK(BM_BackscreenCollection10000)->Unit(benchmark::kMillisecond);

// Owns a temporary folder for as long as the object lives and deletes it with everything inside.
class Folder {
 public:
  Folder() {
    std::random_device rd;
    // create_directory returns false when the name is already taken, so the loop draws another
    // random suffix until the folder is this object's own.
    do {
      path_ = fs::temp_directory_path() /
              ("dravoline-bench-promo-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    } while (!fs::create_directory(path_));
  }
  ~Folder() {
    // With the error code, a failed removal is ignored instead of throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

void BM_BareFrameFloor(benchmark::State& state) {
  Engine engine;
  for (auto _ : state) engine.frame(1.0 / 60);
}
BENCHMARK(BM_BareFrameFloor);

void BM_ResetMainBanners(benchmark::State& state) {
  // Declared first so that it is destroyed last, after the server and the engine that use its
  // files.
  Folder dir;
  fs::create_directories(dir.path() / "www" / "ad");
  fs::copy(fs::path(DRAVOLINE_SOURCE_ASSETS) / "promo", dir.path() / "www",
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  FeedServer server(dir.path() / "www");
  Engine engine;
  engine.set_data_dir(dir.path() / "data");
  auto& fetcher = engine.add_system<net::Fetcher>(engine, true);
  engine.begin_batch();
  auto& m = engine.create("Vrel_Manager").add_component<Vrel_Manager>();
  m.Vrel_AdURL = m.Vrel_AdURL_Backscreen = server.url("/ad/1.json");
  m.BundleID = "com.Plovix.Dravoline";
  engine.end_batch();
  // Waits at most 120 frames, which is 2 seconds of game time, for both banner sets.
  for (int i = 0; i < 120 && !(m.Main_VrelReady() && m.Backscreen_VrelReady()); ++i)
    engine.frame(1.0 / 60);
  if (!m.Main_VrelReady()) {
    state.SkipWithError("the banners never became ready");
    return;
  }
  // The baselines are taken after the first load, so the counters show only what the resets add.
  const int requests = server.total_requests();
  const std::size_t reads = fetcher.file_reads(), gets = fetcher.requests();
  long frames = 0;
  for (auto _ : state) {
    m.ResetMainBanners();
    while (!m.Main_VrelReady()) {
      engine.frame(1.0 / 60);
      ++frames;
    }
  }
  // Requests are counted at both ends, as seen by the server and as counted by the fetcher, and
  // summed over the whole run.
  state.counters["requests"] = static_cast<double>(server.total_requests() - requests) +
                               static_cast<double>(fetcher.requests() - gets);
  state.counters["file_reads"] = static_cast<double>(fetcher.file_reads() - reads);
  // kAvgIterations divides by the iterations: 300 frames over 100 resets would read as 3.
  state.counters["frames"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ResetMainBanners);

}  // namespace

// Scenario files, run on the runner's own test scene: any input ends with a status and a
// message, never a crash. Inputs that would step the game for long are skipped (a fuzzer wants
// many short runs; the limits themselves are tested by the suite).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "app/Game.h"
#include "app/RunnerTestScene.h"
#include "app/ScenarioRunner.h"

namespace {

bool runs_long(const std::string& text) {
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string cmd, w;
    words >> cmd;
    if (cmd != "frames" && cmd != "wait" && cmd != "wait-near") continue;
    while (words >> w)
      if (std::strtod(w.c_str(), nullptr) > 120) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace dravoline;
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (runs_long(text)) return 0;
  static const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                           ("dravoline-fuzz-data-" + std::to_string(::getpid()));
  static std::unique_ptr<Game> game = [] {
    GameOptions options;
    options.data_dir = dir;
    options.first_scene = kRunnerTestScene;
    return std::make_unique<Game>(options);
  }();
  std::ostringstream out, err;
  ScenarioRunner runner(*game, game_hooks(), out, err);
  runner.run_text(text, "fuzz.scn");
  return 0;
}

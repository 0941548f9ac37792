#include <unistd.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/DesktopRun.h"
#include "app/Game.h"
#include "app/ScenarioRunner.h"
#include "platform/core/Assets.h"
#include "platform/core/Version.h"

using namespace dravoline;

namespace {

int run_headless(const CommandLine& cl) {
  GameOptions opts;
  opts.data_dir = cl.data_dir;
  opts.setting_overrides = cl.settings;
  opts.first_scene = cl.scene;
  Game game(opts);
  ScenarioRunner runner(game, game_hooks(), std::cout, std::cerr);
  return runner.run_file(cl.scenario);
}

// The demo buys, selects and drifts: it plays in a folder of its own, so the player's progress
// stays as it was (unless --data-dir names a folder for it).
int run_demo(const CommandLine& cl) {
  std::cout << "No display: running the built-in demo headless.\n";
  CommandLine demo = cl;
  demo.scenario = assets_file("demo.scn").string();
  if (!demo.data_dir.empty()) return run_headless(demo);
  const auto dir =
      std::filesystem::temp_directory_path() / ("dravoline-demo-" + std::to_string(::getpid()));
  demo.data_dir = dir.string();
  int status = 2;
  try {
    status = run_headless(demo);
  } catch (...) {
    std::filesystem::remove_all(dir);
    throw;
  }
  std::filesystem::remove_all(dir);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  ParseResult parsed = parse_command_line(args);
  if (!parsed.line) {
    std::cerr << "dravoline: " << parsed.error << "\n" << kUsage;
    return 2;
  }
  const CommandLine& cl = *parsed.line;
  if (cl.help) {
    std::cout << kUsage;
    return 0;
  }
  if (cl.version) {
    std::cout << "dravoline " << version() << "\n";
    return 0;
  }
  try {
    assets_dir();  // a missing data folder stops every run here, naming the places looked at
    if (cl.headless) return run_headless(cl);
    if (!cl.screenshot.empty()) return run_screenshot(cl);
    if (cl.bench_frames > 0) return run_bench(cl);
    if (auto status = run_windowed(cl)) return *status;
    return run_demo(cl);
  } catch (const std::exception& e) {
    std::cerr << "dravoline: " << e.what() << "\n";
    return 2;
  }
}

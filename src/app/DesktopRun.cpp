#include "app/DesktopRun.h"

#include <iostream>

#include "app/CommandLine.h"

#ifdef DRAVOLINE_HAS_DESKTOP

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <vector>

#include "app/DesktopHooks.h"
#include "app/Game.h"
#include "app/ScenarioRunner.h"
#include "desktop/DesktopFrontEnd.h"
#include "desktop/LayoutCheck.h"
#include "platform/ads_sdk/AdNetworkSystem.h"
#include "desktop/SceneRenderer.h"

namespace dravoline {

namespace {

constexpr double kScriptedFrame = 1.0 / 60.0;
constexpr int kBenchWarmUpFrames = 5;  // shader compiles and first uploads are not the figure

GameOptions game_options(const CommandLine& cl, bool headless) {
  GameOptions opts;
  opts.data_dir = cl.data_dir;
  opts.setting_overrides = cl.settings;
  opts.first_scene = cl.scene;
  // Scripted runs (screenshot, bench) have nobody at the window to close an ad, so they keep
  // the headless behaviour of the services.
  opts.headless = headless;
  return opts;
}

// Nearest-rank percentile of sorted values.
double percentile(const std::vector<double>& sorted, double p) {
  const auto rank = static_cast<std::size_t>(std::ceil(p / 100.0 * static_cast<double>(sorted.size())));
  return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

}  // namespace

std::optional<int> run_windowed(const CommandLine& cl) {
  if (!DesktopFrontEnd::display_named()) return std::nullopt;
  Game game(game_options(cl, false));
  std::optional<DesktopFrontEnd> front;
  try {
    front.emplace(game.engine(), FrontEndOptions{});
  } catch (const DesktopError& e) {
    std::cerr << "dravoline: no window (" << e.what() << ")\n";
    return std::nullopt;
  }
  DesktopHooks hooks = desktop_hooks();
  if (hooks.focus_lost)
    front->set_focus_lost_handler([&hooks, &game] { hooks.focus_lost(game.engine()); });
  game.start();
  front->run();
  return 0;
}

int run_screenshot(const CommandLine& cl) {
  Game game(game_options(cl, true));
  if (!cl.scenario.empty()) {
    ScenarioRunner runner(game, game_hooks(), std::cout, std::cerr);
    if (auto status = runner.run_file(cl.scenario); status != ScenarioRunner::kPassed) return status;
  } else {
    game.start();
  }
  FrontEndOptions fo;
  fo.offscreen = true;
  fo.sound = false;
  fo.open_urls = false;
  fo.width = cl.width;
  fo.height = cl.height;
  DesktopFrontEnd front(game.engine(), fo);
  const long frames = std::max(1L, static_cast<long>(std::ceil(cl.after / kScriptedFrame - 1e-9)));
  for (long i = 0; i < frames && !game.engine().quit_requested(); ++i) {
    front.pump_events();
    game.engine().frame(kScriptedFrame);
  }
  if (!front.save_png(cl.screenshot)) {
    std::cerr << "dravoline: cannot write " << cl.screenshot << "\n";
    return 2;
  }
  if (!cl.layout.empty()) {
    std::ofstream out(cl.layout);
    std::vector<LayoutControl> banners;
    if (auto* net = ads_sdk::AdNetworkSystem::of(game.engine()))
      for (const auto& b : net->visible_banners(front.width(), front.height()))
        banners.push_back({"banner " + b.unit_id, "hud",
                           Rect{static_cast<float>(b.rect.x), static_cast<float>(b.rect.y),
                                static_cast<float>(b.rect.width), static_cast<float>(b.rect.height)},
                           true});
    out << check_layout(front.layout(), front.width(), front.height(), banners).to_json() << "\n";
    if (!out) {
      std::cerr << "dravoline: cannot write " << cl.layout << "\n";
      return 2;
    }
  }
  const SceneRenderer& scene = front.scene_renderer();
  std::cout << "wrote " << cl.screenshot << " (" << front.width() << "x" << front.height() << ", "
            << frames << " frames; skid marks " << scene.effects().last_marks() << ", smoke puffs "
            << scene.effects().last_puffs() << ", shadow casters " << scene.last_shadow_casters() << ")\n";
  return 0;
}

int run_bench(const CommandLine& cl) {
  Game game(game_options(cl, true));
  FrontEndOptions fo;
  fo.title = "Dravoline bench";
  fo.vsync = false;
  fo.sound = false;
  fo.open_urls = false;
  // A scenario sets the scene up first (a car sliding round a crossing, say); the input it
  // leaves held goes on through the measured frames.
  if (!cl.scenario.empty()) {
    ScenarioRunner runner(game, game_hooks(), std::cout, std::cerr);
    if (auto status = runner.run_file(cl.scenario); status != ScenarioRunner::kPassed) return status;
  }
  DesktopFrontEnd front(game.engine(), fo);
  if (cl.scenario.empty()) game.start();
  // --after: seconds of play before the measured frames (the city's loading cover, say).
  const long warm_up = std::max(static_cast<long>(kBenchWarmUpFrames),
                                static_cast<long>(std::ceil(cl.after / kScriptedFrame - 1e-9)));
  using Clock = std::chrono::steady_clock;
  std::vector<double> ms;
  ms.reserve(static_cast<std::size_t>(cl.bench_frames));
  for (long i = 0; i < cl.bench_frames + warm_up && !game.engine().quit_requested(); ++i) {
    const auto t0 = Clock::now();
    front.pump_events();
    game.engine().frame(kScriptedFrame);
    const auto t1 = Clock::now();
    if (i >= warm_up) ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  if (ms.empty()) return 2;
  std::sort(ms.begin(), ms.end());
  std::printf("scene %s, %zu frames at %dx%d after %ld: median %.2f ms, 99th percentile %.2f ms (%s)\n",
              game.engine().scene_name().c_str(), ms.size(), front.width(), front.height(), warm_up,
              percentile(ms, 50), percentile(ms, 99), front.gl_renderer().c_str());
  return 0;
}

}  // namespace dravoline

#else

namespace dravoline {

namespace {
int no_desktop() {
  std::cerr << "dravoline: this build has no desktop front end\n";
  return 2;
}
}  // namespace

std::optional<int> run_windowed(const CommandLine&) { return std::nullopt; }
int run_screenshot(const CommandLine&) { return no_desktop(); }
int run_bench(const CommandLine&) { return no_desktop(); }

}  // namespace dravoline

#endif

#include "app/DesktopRun.h"

#include <iostream>

#include "app/CommandLine.h"

#ifdef DRAVOLINE_HAS_DESKTOP

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <vector>

#include "app/DesktopHooks.h"
#include "app/Game.h"
#include "app/ScenarioRunner.h"
#include "app/XdgDirs.h"
#include "desktop/DesktopFrontEnd.h"
#include "desktop/LayoutCheck.h"
#include "desktop/SceneRenderer.h"
#include "platform/ads_sdk/AdNetworkSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Settings.h"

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

// The setting "render.scale": 0 (automatic) or a fixed scale. A screenshot is the picture at
// the window's size, whatever a machine's frame times would choose.
float render_scale(Game& game, bool fixed) {
  const double v = game.engine().settings().get_double("render.scale");
  if (!RenderScale::valid_setting(v))
    throw SettingsError("setting \"render.scale\" must be 0 (automatic) or between 0.25 and 1");
  return v == 0 && fixed ? 1.0f : static_cast<float>(v);
}

// Nearest-rank percentile of sorted values.
double percentile(const std::vector<double>& sorted, double p) {
  const auto rank =
      static_cast<std::size_t>(std::ceil(p / 100.0 * static_cast<double>(sorted.size())));
  return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

}  // namespace

std::optional<int> run_windowed(const CommandLine& cl) {
  if (!DesktopFrontEnd::display_named()) return std::nullopt;
  Game game(game_options(cl, false));
  std::optional<DesktopFrontEnd> front;
  FrontEndOptions fo;
  // The player's options as the game start read them (the settings over the store).
  fo.render_scale = game.engine().screen().render_scale;
  fo.vsync = game.engine().screen().vsync;
  fo.follow_screen = true;
  fo.remember_window = true;
  fo.fullscreen = cl.fullscreen || game.engine().screen().fullscreen;
  if (cl.window_w > 0) {
    fo.width = cl.window_w;
    fo.height = cl.window_h;
    fo.size_chosen = true;
  }
  fo.screenshot_dir = pictures_dir(game.data_dir());
  try {
    front.emplace(game.engine(), fo);
  } catch (const DesktopError& e) {
    std::cerr << "dravoline: no window (" << e.what() << ")\n";
    return std::nullopt;
  }
  DesktopHooks hooks = desktop_hooks();
  if (hooks.focus_lost)
    front->set_focus_lost_handler([&hooks, &game] { hooks.focus_lost(game.engine()); });
  if (hooks.still) front->set_still_query([&hooks, &game] { return hooks.still(game.engine()); });
  if (hooks.driving)
    front->set_driving_query([&hooks, &game] { return hooks.driving(game.engine()); });
  game.start();
  front->run();
  return 0;
}

int run_screenshot(const CommandLine& cl) {
  Game game(game_options(cl, true));
  const float scale = render_scale(game, true);
  if (!cl.scenario.empty()) {
    ScenarioRunner runner(game, game_hooks(), std::cout, std::cerr);
    if (auto status = runner.run_file(cl.scenario); status != ScenarioRunner::kPassed)
      return status;
  } else {
    game.start();
  }
  FrontEndOptions fo;
  fo.offscreen = true;
  fo.sound = false;
  fo.open_urls = false;
  fo.width = cl.width;
  fo.height = cl.height;
  fo.render_scale = scale;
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
        banners.push_back(
            {"banner " + b.unit_id, "hud",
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
            << scene.effects().last_puffs() << ", shadow casters " << scene.last_shadow_casters()
            << ")\n";
  return 0;
}

int run_bench(const CommandLine& cl) {
  Game game(game_options(cl, true));
  FrontEndOptions fo;
  fo.title = "Dravoline bench";
  fo.render_scale = render_scale(game, false);
  fo.vsync = false;
  fo.sound = false;
  fo.open_urls = false;
  // A scenario sets the scene up first (a car sliding round a crossing, say); the input it
  // leaves held goes on through the measured frames.
  if (!cl.scenario.empty()) {
    ScenarioRunner runner(game, game_hooks(), std::cout, std::cerr);
    if (auto status = runner.run_file(cl.scenario); status != ScenarioRunner::kPassed)
      return status;
  }
  DesktopFrontEnd front(game.engine(), fo);
  if (cl.scenario.empty()) game.start();
  // --after: seconds of play before the measured frames (the city's loading cover, say).
  const long warm_up = std::max(static_cast<long>(kBenchWarmUpFrames),
                                static_cast<long>(std::ceil(cl.after / kScriptedFrame - 1e-9)));
  using Clock = std::chrono::steady_clock;
  const auto since = [](Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  };
  // CPU time of every thread (the software rasteriser's too): steadier than wall time on a
  // loaded machine.
  const auto cpu_ms = [] {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
  };
  // Each game frame is followed by a frame that only clears and swaps, in the same window: the
  // floor that no frame can go under, measured under the same load as the frames beside it.
  // And by a frame that draws one textured quad over the window: the least that any picture
  // filling the window costs on this renderer.
  std::vector<double> ms, floor_ms, fill_ms;
  ms.reserve(static_cast<std::size_t>(cl.bench_frames));
  floor_ms.reserve(static_cast<std::size_t>(cl.bench_frames));
  fill_ms.reserve(static_cast<std::size_t>(cl.bench_frames));
  double cpu = 0, floor_cpu = 0;
  for (long i = 0; i < cl.bench_frames + warm_up && !game.engine().quit_requested(); ++i) {
    const double c0 = cpu_ms();
    auto t0 = Clock::now();
    front.pump_events();
    game.engine().frame(kScriptedFrame);
    if (i < warm_up) continue;
    ms.push_back(since(t0));
    const double c1 = cpu_ms();
    cpu += c1 - c0;
    t0 = Clock::now();
    front.clear_and_swap();
    floor_ms.push_back(since(t0));
    floor_cpu += cpu_ms() - c1;
    t0 = Clock::now();
    front.fill_and_swap();
    fill_ms.push_back(since(t0));
  }
  if (ms.empty()) return 2;
  std::sort(ms.begin(), ms.end());
  std::sort(floor_ms.begin(), floor_ms.end());
  std::sort(fill_ms.begin(), fill_ms.end());
  const double median = percentile(ms, 50), p99 = percentile(ms, 99);
  const double floor_median = percentile(floor_ms, 50), floor_p99 = percentile(floor_ms, 99);
  const auto n = static_cast<double>(ms.size());
  std::printf("scene %s, %zu frames at %dx%d after %ld, render scale %.2f%s (%s)\n",
              game.engine().scene_name().c_str(), ms.size(), front.width(), front.height(), warm_up,
              front.render_scale(), fo.render_scale == 0 ? " (automatic)" : "",
              front.gl_renderer().c_str());
  std::printf(
      "  frame: median %.2f ms, 99th percentile %.2f ms; clear and swap: median %.2f ms, 99th "
      "percentile %.2f ms\n",
      median, p99, floor_median, floor_p99);
  std::printf(
      "  ratio to the floor: median %.2fx, 99th percentile %.2fx; CPU a frame %.2f ms = %.2fx the "
      "floor's\n",
      median / floor_median, p99 / floor_p99, cpu / n, cpu / floor_cpu);
  std::printf(
      "  one textured quad over the window: median %.2f ms (%.2fx the floor), 99th percentile "
      "%.2f ms (%.2fx)\n",
      percentile(fill_ms, 50), percentile(fill_ms, 50) / floor_median, percentile(fill_ms, 99),
      percentile(fill_ms, 99) / floor_p99);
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

std::optional<int> run_windowed(const CommandLine&) {
  return std::nullopt;
}
int run_screenshot(const CommandLine&) {
  return no_desktop();
}
int run_bench(const CommandLine&) {
  return no_desktop();
}

}  // namespace dravoline

#endif

#include "app/Game.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <random>
#include <stdexcept>

#include "app/RenderTestScene.h"
#include "app/RunnerTestScene.h"
#include "app/SaveNotice.h"
#include "app/XdgDirs.h"
#include "platform/ads_sdk/AdNetworkSystem.h"
#include "platform/core/Assets.h"
#include "platform/core/KeyBindings.h"
#include "platform/net/Fetcher.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/UiFocus.h"
#include "progress/PlayerOptions.h"
#include "progress/SceneNames.h"
#include "scenes/GameScenes.h"

namespace dravoline {

std::filesystem::path default_data_dir() {
  if (const char* d = std::getenv("DRAVOLINE_DATA_DIR"); d && *d) return d;
  if (auto x = xdg_absolute("XDG_DATA_HOME")) return *x / "dravoline";
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home && *home ? home : ".") / ".local" / "share" / "dravoline";
}

namespace {

// A seed for one start of windowed play: the system's random source, with the clock mixed in
// where that source is weak or deterministic.
std::uint64_t fresh_seed() {
  std::random_device rd;
  const std::uint64_t random = (static_cast<std::uint64_t>(rd()) << 32) ^ rd();
  const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
  const std::uint64_t seed = random ^ (static_cast<std::uint64_t>(ticks) * 0x9e3779b97f4a7c15ull);
  return seed ? seed : 1;  // 0 is the headless seed
}

}  // namespace

Game::Game(const GameOptions& options)
    : data_dir_(options.data_dir.empty() ? default_data_dir() : options.data_dir),
      first_scene_(options.first_scene),
      engine_(std::make_unique<Engine>()) {
  Engine& e = *engine_;
  std::filesystem::create_directories(data_dir_);
  e.log().attach_file(data_dir_ / "log.txt");

  e.settings().load_file(assets_dir() / "settings.json");
  for (const auto& o : options.setting_overrides) e.settings().apply_override(o);

  e.set_prefs(PrefsStore::open(data_dir_ / "prefs.sqlite3", e.log()));
  e.set_data_dir(data_dir_);
  // The player's options act from the first frame: the settings over the store.
  load_key_bindings(e.prefs(), e.add_system<KeyBindings>());
  PlayerOptions::load(e.prefs(), e.settings()).apply(e);
  // Draws that a player's starts should not share (the backscreen shuffle) take the run's seed:
  // fresh in the window, fixed headless (runner, tests, screenshots, bench), so those repeat.
  if (!options.headless) e.set_run_seed(fresh_seed());

  ads_sdk::AdsConfig ads;
  const Settings& st = e.settings();
  ads.load_delay_s = st.get_double("ads.load_delay_s");
  ads.fail_loads = st.get_bool("ads.fail_loads");
  ads.show_time_s = st.get_double("ads.show_time_s");
  ads.test_app_id = st.get_string("ads.test_app_id");
  ads.test_banner_id = st.get_string("ads.test_banner_id");
  ads.test_interstitial_id = st.get_string("ads.test_interstitial_id");
  ads.test_rewarded_id = st.get_string("ads.test_rewarded_id");
  ads.headless = options.headless;
  e.add_system<ads_sdk::AdNetworkSystem>(e, ads);
  e.add_system<PhysicsWorld>(e);
  e.add_system<SaveNotice>(e, std::cerr);
  e.add_system<UiFocus>(e);  // menus by keys and gamepad
  // Headless runs wait for a fetch in flight when its frame comes, so they repeat exactly.
  e.add_system<net::Fetcher>(e, options.headless);

  register_game_scenes(e);
  register_runner_test_scene(e);
  register_render_test_scene(e);
}

Game::~Game() = default;

std::string Game::first_scene() const {
  if (!first_scene_.empty()) {
    if (!engine_->has_scene(first_scene_))
      throw std::runtime_error("no scene named \"" + first_scene_ + "\"");
    return first_scene_;
  }
  return engine_->has_scene(progress::kGarageScene) ? std::string(progress::kGarageScene)
                                                    : kRunnerTestScene;
}

void Game::start() {
  engine_->start(first_scene());
  engine_->system<SaveNotice>()->update();  // seen from the first frame on
}

}  // namespace dravoline

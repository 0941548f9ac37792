#pragma once
// A game on a temporary data folder, started in the runner's own test scene, and a scenario
// runner whose output is kept for the test to read.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Game.h"
#include "app/RunnerTestScene.h"
#include "app/ScenarioRunner.h"
#include "platform/core/Engine.h"
#include "platform/store/PrefsStore.h"
#include "support/TempDir.h"

namespace dravoline::test {

// Kept across the scene load that starts the run: records the input of each frame and what its
// start saw of the preferences; "Quit" asks the engine to quit.
class InputProbe : public Component {
 public:
  struct Seen {
    int touches;
    TouchPhase phase;
    float dx;
    bool g_down;
  };
  std::vector<Seen> frames;
  int drift_count_at_start = -2;

  void start() override { drift_count_at_start = engine().prefs().get_int("DriftCount", -1); }
  void update() override {
    const auto& t = input().touches();
    frames.push_back({input().touch_count(), t.empty() ? TouchPhase::canceled : t[0].phase,
                      t.empty() ? 0.0f : t[0].delta.x, input().key_down("g")});
  }
  void Quit() { engine().quit(); }
  std::span<const Operation> operations() const override {
    static constexpr std::array ops{op<&InputProbe::Quit>("Quit")};
    return ops;
  }
};

class RunnerFixture : public ::testing::Test {
 protected:
  RunnerFixture() {
    GameOptions options;
    options.data_dir = dir_.path() / "data";
    options.first_scene = kRunnerTestScene;
    game = std::make_unique<Game>(options);
  }

  Engine& engine() { return game->engine(); }

  // A kept object "Extra" (at (5, 0, 7), yaw 45) with the input probe.
  InputProbe& add_extra() {
    GameObject& extra = engine().create("Extra");
    extra.set_position({5, 0, 7});
    extra.set_euler_angles({0, 45, 0});
    engine().dont_destroy_on_load(extra);
    return extra.add_component<InputProbe>();
  }

  ScenarioRunner::Status run(const std::string& text) {
    ScenarioRunner runner(*game, hooks, out, err);
    return runner.run_text(text, "test.scn");
  }

  // Every line printed, as JSON.
  std::vector<nlohmann::json> printed() const {
    std::vector<nlohmann::json> out_lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);)
      out_lines.push_back(nlohmann::json::parse(line));
    return out_lines;
  }

  TempDir dir_;
  std::unique_ptr<Game> game;
  ScenarioHooks hooks = game_hooks();
  std::ostringstream out, err;
};

}  // namespace dravoline::test

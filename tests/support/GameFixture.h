#pragma once
// A whole game in a temporary data folder, as the program runs it headless: settings with
// overrides, the preferences store, the ad network and the game's scenes. Steps frames of 1/60 s
// and runs scenario text against it.

#include <unistd.h>

#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/ScenarioRunner.h"
#include "platform/core/Engine.h"

namespace dravoline::test {

class GameFixture {
 public:
  explicit GameFixture(std::vector<std::string> overrides = {}, std::string first_scene = {})
      : dir_(make_dir()) {
    GameOptions opts;
    opts.data_dir = dir_;
    opts.setting_overrides = std::move(overrides);
    opts.first_scene = std::move(first_scene);
    game_ = std::make_unique<Game>(opts);
  }
  ~GameFixture() {
    game_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  Game& game() { return *game_; }
  Engine& engine() { return game_->engine(); }
  const std::filesystem::path& dir() const { return dir_; }

  void start() { game_->start(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine().frame(ScenarioRunner::kFrameTime);
  }
  void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }

  // Runs scenario text (the game starts with it); the status, and what it printed.
  ScenarioRunner::Status run(const std::string& text) {
    out_.str({});
    err_.str({});
    ScenarioRunner runner(*game_, game_hooks(), out_, err_);
    return runner.run_text(text, "test.scn");
  }
  std::string out() const { return out_.str(); }
  std::string err() const { return err_.str(); }

  bool logged(const std::string& text) const {
    for (auto& l : game_->engine().log().lines())
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
  int log_count(const std::string& text) const {
    int n = 0;
    for (auto& l : game_->engine().log().lines()) n += l.find(text) != std::string::npos;
    return n;
  }

 private:
  static std::filesystem::path make_dir() {
    std::random_device rd;
    for (;;) {
      auto p = std::filesystem::temp_directory_path() /
               ("dravoline-game-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
      if (std::filesystem::create_directory(p)) return p;
    }
  }

  std::filesystem::path dir_;
  std::unique_ptr<Game> game_;
  std::ostringstream out_;
  std::ostringstream err_;
};

}  // namespace dravoline::test

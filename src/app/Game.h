#pragma once
// One run of the game: the engine with its services set up from the data folder and the
// settings, and the game's scenes registered.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Assets.h"
#include "platform/core/Engine.h"

namespace dravoline {

struct GameOptions {
  std::filesystem::path data_dir;              // empty: the default data folder
  std::vector<std::string> setting_overrides;  // "KEY=VALUE"
  bool headless = true;
  std::string first_scene;  // empty: the game's own first scene (tests name the runner's scene)
};

// --data-dir, else $DRAVOLINE_DATA_DIR, else $XDG_DATA_HOME/dravoline (when absolute), else
// ~/.local/share/dravoline.
std::filesystem::path default_data_dir();

class Game {
 public:
  // Throws SettingsError (or another std::exception) with a clear message on bad settings.
  explicit Game(const GameOptions& options);
  ~Game();

  Engine& engine() { return *engine_; }
  const std::filesystem::path& data_dir() const { return data_dir_; }
  // The scene the game starts in. Throws std::runtime_error for a chosen scene that does not
  // exist.
  std::string first_scene() const;
  void start();

 private:
  std::filesystem::path data_dir_;
  std::string first_scene_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace dravoline

#pragma once
// Runs a scenario file against a headless game: one frame of 1/60 s at a time, commands and
// expectations line by line (the commands are listed in DESIGN.md).

#include <filesystem>
#include <iosfwd>
#include <string>

#include "app/ScenarioHooks.h"

namespace dravoline {

class Game;

class ScenarioRunner {
 public:
  static constexpr double kFrameTime = 1.0 / 60.0;

  enum Status { kPassed = 0, kFailed = 1, kBadInput = 2 };

  ScenarioRunner(Game& game, ScenarioHooks hooks, std::ostream& out, std::ostream& err);

  // Runs the file; the game is started before the first line.
  Status run_file(const std::filesystem::path& file);
  // Runs scenario text (for tests); `name` is used in messages.
  Status run_text(const std::string& text, const std::string& name);

 private:
  struct Impl;
  Game& game_;
  ScenarioHooks hooks_;
  std::ostream& out_;
  std::ostream& err_;
};

}  // namespace dravoline

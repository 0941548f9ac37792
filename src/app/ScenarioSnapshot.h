#pragma once
// The scenario runner's JSON lines: the snapshot of the game's state (the members are listed in
// DESIGN.md) and an object's place. Each is one line of valid JSON, whatever bytes the store holds.

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/ScenarioHooks.h"

namespace dravoline {

class Engine;
class GameObject;

class ScenarioSnapshot {
 public:
  ScenarioSnapshot(Engine& engine, const ScenarioHooks& hooks) : e_(engine), hooks_(hooks) {}

  // The state now, with the log lines, sounds and opened links since the last snapshot.
  std::string take(const std::string& label);
  // The object's path, world position and Euler angles.
  static std::string locate(GameObject& o);

 private:
  Engine& e_;
  const ScenarioHooks& hooks_;
  std::uint64_t log_mark_ = 0;
  std::size_t opened_mark_ = 0;
};

}  // namespace dravoline

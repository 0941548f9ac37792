#pragma once

namespace dravoline {

class Engine;

// A small scene of the runner's own, used when the game's scenes are not registered: a canvas
// with a counter text and buttons that change it.
inline constexpr const char* kRunnerTestScene = "RunnerTest";
void register_runner_test_scene(Engine& engine);

}  // namespace dravoline

#pragma once
// The runs that need a window: play, a screenshot, and the frame-time bench. In a build
// without the desktop front end they report that and fail.

#include <optional>

namespace dravoline {

struct CommandLine;

// Opens the window and plays from the first scene until it closes. Nothing when there is no
// display or no window can be opened (the caller then runs the demo headless).
std::optional<int> run_windowed(const CommandLine& cl);
// --screenshot FILE --after SECONDS [--scenario FILE]: drives the scenario (if any) headless,
// then renders SECONDS of game time at 1280×720 and writes the last frame as a PNG.
int run_screenshot(const CommandLine& cl);
// --bench-frames N [--after SECONDS]: plays SECONDS first (at least a few frames), then renders
// N frames of the first scene at 1280×720, each followed by a frame that only clears and swaps,
// and prints the median and 99th-percentile times of both, their ratios, the CPU time of a
// frame against the floor's, the render scale and the OpenGL renderer's name.
int run_bench(const CommandLine& cl);

}  // namespace dravoline

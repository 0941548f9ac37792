#pragma once

#include <optional>
#include <string>
#include <vector>

namespace dravoline {

struct CommandLine {
  bool help = false;
  bool version = false;
  bool headless = false;
  std::string scenario;
  std::string data_dir;
  std::string scene;                  // --scene NAME: start there instead of the first scene
  std::vector<std::string> settings;  // --set KEY=VALUE, in order
  std::string screenshot;             // --screenshot FILE
  double after = 0;                   // --after SECONDS
  int width = 1280, height = 720;     // --size WxH of the screenshot
  std::string layout;                 // --layout FILE: the screenshot's controls as JSON
  long bench_frames = 0;              // --bench-frames N
  bool fullscreen = false;            // --fullscreen: the window starts full screen
  int window_w = 0, window_h = 0;     // --window WxH: the window's size (0: as remembered)
};

// The parsed command line, or an error message for a bad one.
struct ParseResult {
  std::optional<CommandLine> line;
  std::string error;
};
ParseResult parse_command_line(const std::vector<std::string>& args);

extern const char* const kUsage;

}  // namespace dravoline

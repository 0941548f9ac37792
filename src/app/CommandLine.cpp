/*
 * Turns the argument list into a CommandLine or a single error message, giving up at the first
 * argument it cannot accept. Each option is checked when the loop reaches it. Rules that tie
 * options together wait until after the loop, so the order of options does not matter to them.
 * File and scene names pass through as plain text, and whoever uses them finds out whether they
 * exist.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>

#include "platform/core/Settings.h"

namespace dravoline {

// Kept in step with the option chain below by hand: a new branch there needs its line here.
const char* const kUsage =
    "usage: dravoline [options]\n"
    "  (no options)                 play: a window when a display is there, otherwise the demo\n"
    "  --headless --scenario FILE   run a scenario file without a window\n"
    "  --data-dir DIR               folder of the preferences, the log and the banner cache\n"
    "  --set KEY=VALUE              override a setting of assets/settings.json (repeatable)\n"
    "  --scene NAME                 start in scene NAME instead of the first one\n"
    "  --screenshot FILE --after S  render S seconds of play into a PNG file and exit\n"
    "  --size WxH                   the screenshot's size (default 1280x720)\n"
    "  --layout FILE                with --screenshot: write its controls' rects and overlaps\n"
    "  --bench-frames N [--after S] render N frames (after S seconds of play, after a --scenario)\n"
    "                               and print frame times\n"
    "  --fullscreen                 play full screen\n"
    "  --window WxH                 play in a window of that size (within the display)\n"
    "  --help                       this text\n"
    "  --version                    the game's version\n";

ParseResult parse_command_line(const std::vector<std::string>& args) {
  CommandLine c;
  // Takes the argument after the option and moves i onto it, so the loop does not read the value
  // as an option of its own. It returns false, with i unmoved, when the option is the last
  // argument.
  auto value = [&](std::size_t& i, const std::string& opt, std::string& out) -> bool {
    if (i + 1 >= args.size()) return false;
    out = args[++i];
    (void)opt;
    return true;
  };
  // A repeated option overwrites its earlier value, except --set, whose values pile up in order.
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::string v;
    if (a == "--help" || a == "-h") {
      c.help = true;
    } else if (a == "--version") {
      c.version = true;
    } else if (a == "--headless") {
      c.headless = true;
    } else if (a == "--scenario") {
      if (!value(i, a, c.scenario)) return {std::nullopt, "--scenario needs a FILE"};
    } else if (a == "--data-dir") {
      // An empty name would quietly mean the player's own folder.
      if (!value(i, a, c.data_dir) || c.data_dir.empty())
        return {std::nullopt, "--data-dir needs a DIR"};
    } else if (a == "--scene") {
      if (!value(i, a, c.scene)) return {std::nullopt, "--scene needs a NAME"};
    } else if (a == "--set") {
      // The search for '=' comes before front(), which must not be called on an empty string.
      // "KEY=" passes here, "=5" does not.
      if (!value(i, a, v) || v.find('=') == std::string::npos || v.front() == '=')
        return {std::nullopt, "--set needs KEY=VALUE"};
      // The override is tried on a temporary Settings that is then dropped; the text itself is
      // kept and applied again when the Game is built.
      try {
        Settings().apply_override(
            v);  // the key and its value's kind and range, before anything runs
      } catch (const SettingsError& e) {
        return {std::nullopt, std::string("--set ") + v + ": " + e.what()};
      }
      c.settings.push_back(v);
    } else if (a == "--screenshot") {
      if (!value(i, a, c.screenshot)) return {std::nullopt, "--screenshot needs a FILE"};
    } else if (a == "--after") {
      if (!value(i, a, v)) return {std::nullopt, "--after needs SECONDS"};
      auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), c.after);
      // The parse must use up the whole text, so "5s" is refused. from_chars also accepts "inf"
      // and "nan", hence the finite check.
      if (ec != std::errc() || p != v.data() + v.size() || !std::isfinite(c.after) || c.after < 0)
        return {std::nullopt, "--after needs a number of seconds"};
    } else if (a == "--size" || a == "--window") {
      const bool window = a == "--window";
      if (!value(i, a, v)) return {std::nullopt, a + " needs WxH"};
      // The first 'x' splits the text: "800x600" gives 800 from the characters before it and 600
      // from those after. In "800x600x2" the second number stops short of the end, so it is
      // refused.
      const auto x = v.find('x');
      int w = 0, h = 0;
      const char* end = v.data() + v.size();
      if (x == std::string::npos) return {std::nullopt, a + " needs WxH, such as 800x600"};
      auto [pw, ew] = std::from_chars(v.data(), v.data() + x, w);
      auto [ph, eh] = std::from_chars(v.data() + x + 1, end, h);
      if (ew != std::errc() || eh != std::errc() || pw != v.data() + x || ph != end || w < 64 ||
          h < 64 || w > 7680 || h > 4320)
        return {std::nullopt, a + " needs WxH, such as 800x600 (64 to 7680 by 4320)"};
      (window ? c.window_w : c.width) = w;
      (window ? c.window_h : c.height) = h;
    } else if (a == "--fullscreen") {
      c.fullscreen = true;
    } else if (a == "--layout") {
      if (!value(i, a, c.layout)) return {std::nullopt, "--layout needs a FILE"};
    } else if (a == "--bench-frames") {
      if (!value(i, a, v)) return {std::nullopt, "--bench-frames needs N"};
      auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), c.bench_frames);
      // "1.5" stops at the point and fails the end check. Zero is refused because it is the
      // default that means no bench was asked for.
      if (ec != std::errc() || p != v.data() + v.size() || c.bench_frames <= 0)
        return {std::nullopt, "--bench-frames needs a positive whole number"};
    } else {
      return {std::nullopt, "unknown option \"" + a + "\""};
    }
  }
  // Help and version are exempt, so "--headless --help" still gets its answer.
  if (c.headless && c.scenario.empty() && !c.help && !c.version)
    return {std::nullopt, "--headless needs --scenario FILE"};
  if (!c.scenario.empty() && !c.headless && c.screenshot.empty() && c.bench_frames <= 0)
    return {std::nullopt,
            "--scenario runs with --headless (or with --screenshot or --bench-frames)"};
  if (!c.layout.empty() && c.screenshot.empty())
    return {std::nullopt, "--layout goes with --screenshot"};
  return {c, {}};
}

}  // namespace dravoline

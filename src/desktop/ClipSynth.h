#pragma once
// The game's sounds, made from oscillators and noise by name (no recorded assets): the siren's
// wail, the UI beep and click, the mission jingles, the engine start, the running engine, the
// tyre squeal, the impact thud, the splash and the music
// loops. Loops are built so that their end runs on into their start without a click.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dravoline {

struct ClipInfo {
  const char* name;
  double length;  // seconds
  bool loops;
  // The clip's peak. Levels are set side by side so the sounds sit together in the mix: the
  // button click and the beep under the siren and the music, the jingles of a result above them.
  float level = 0.4f;
};

// Every clip that has a sound of its own, with its length.
const std::vector<ClipInfo>& known_clips();
std::optional<ClipInfo> find_clip_info(std::string_view name);

// The samples (mono, 44.1 kHz) of a known clip, peaking at its level; for any other name a soft tone of
// `fallback_length` seconds (clamped to 0.05…10 s).
std::vector<float> synthesize_clip(std::string_view name, double fallback_length = 0.5);

}  // namespace dravoline

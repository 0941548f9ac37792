/*
 * Synthesizes the game's sound clips and measures the samples for length, loudness, peak, loop
 * joins and differences between clips. Expected values come from the clip table, reached by name
 * or by walking all its entries, so a change to a length or level there changes what the samples
 * must match. One test also plays several clips through a Mixer to check the sum, and the last
 * asks for names that are not game clips.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "desktop/ClipSynth.h"
#include "desktop/Mixer.h"

namespace dravoline {
namespace {

double rms(const std::vector<float>& s) {
  double sum = 0;
  for (float v : s) sum += static_cast<double>(v) * v;
  // Dividing by at least 1 makes an empty clip give 0, not a NaN.
  return std::sqrt(sum / static_cast<double>(std::max<std::size_t>(s.size(), 1)));
}

TEST(ClipSynth, EveryGameClipIsHeardAtItsLengthWithinFullScale) {
  for (const char* name : {"siren", "beep", "click", "mission_assigned", "mission_complete",
                           "mission_failed", "engine_start", "splash", "menu_music", "city_music",
                           "track_music1", "track_music2", "track_music3"}) {
    SCOPED_TRACE(name);
    const auto info = find_clip_info(name);
    ASSERT_TRUE(info);
    const std::vector<float> s = synthesize_clip(name);
    // Length times sample rate need not be whole, so one sample of rounding is allowed.
    EXPECT_NEAR(static_cast<double>(s.size()), info->length * Mixer::kSampleRate, 1.0);
    EXPECT_GT(rms(s), 0.02);
    // Compares by magnitude, so a trough deeper than the highest crest counts as the peak.
    const float peak = std::abs(*std::max_element(
        s.begin(), s.end(), [](float a, float b) { return std::abs(a) < std::abs(b); }));
    EXPECT_LE(peak, 1.0f);
    // Checked separately because comparisons with NaN are false, so the peak search could pass
    // over one.
    EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](float v) { return std::isfinite(v); }));
  }
}

TEST(ClipSynth, EveryClipPeaksAtItsLevelAndTheLevelsSitTogether) {
  float lowest = 1, highest = 0;
  for (const ClipInfo& c : known_clips()) {
    SCOPED_TRACE(c.name);
    const std::vector<float> s = synthesize_clip(c.name);
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::abs(v));
    EXPECT_NEAR(peak, c.level, 1e-4f);
    lowest = std::min(lowest, c.level);
    highest = std::max(highest, c.level);
  }
  // Loudest and quietest peak levels may differ by a factor of 2.5 at most.
  EXPECT_LE(highest / lowest, 2.5f);  // nothing leaps out, nothing is lost
  // The button click sits under the siren it used to drown.
  EXPECT_LT(find_clip_info("click")->level, find_clip_info("siren")->level);

  // Everything the city can play at once (the siren, the music, the engine, a result's jingle, a
  // splash and clicks) mixes under full scale.
  Mixer m;
  // Each play gets a different address as its source, so no two of the clips share one.
  char sources[8];
  int k = 0;
  for (const char* name :
       {"siren", "city_music", "engine_start", "mission_complete", "splash", "click", "beep"})
    m.play(&sources[k++], std::make_shared<const std::vector<float>>(synthesize_clip(name)), 1,
           false, false);
  std::vector<float> out(Mixer::kSampleRate);
  m.mix(out.data(), out.size());
  float peak = 0;
  for (float v : out) peak = std::max(peak, std::abs(v));
  EXPECT_LE(peak, Mixer::kCeiling);
  // The lower bound keeps a silent mix from passing the ceiling check.
  EXPECT_GT(peak, 0.3f);
}

TEST(ClipSynth, LoopsJoinWithoutAJump) {
  for (const ClipInfo& c : known_clips()) {
    if (!c.loops) continue;
    SCOPED_TRACE(c.name);
    const std::vector<float> s = synthesize_clip(c.name);
    // From the last sample back to the first is no bigger a step than the clip takes anyway.
    float largest_step = 0;
    for (std::size_t i = 1; i < s.size(); ++i)
      largest_step = std::max(largest_step, std::abs(s[i] - s[i - 1]));
    // When a clip loops, its first sample follows its last, so that step is held to the largest
    // one found inside the clip.
    EXPECT_LE(std::abs(s.front() - s.back()), largest_step + 1e-6f);
  }
}

TEST(ClipSynth, ClipsSoundDifferent) {
  EXPECT_NE(synthesize_clip("track_music1"), synthesize_clip("track_music2"));
  EXPECT_NE(synthesize_clip("mission_complete"), synthesize_clip("mission_failed"));
}

TEST(ClipSynth, AnUnknownNameGetsASoftToneOfTheAskedLength) {
  const std::vector<float> s = synthesize_clip("horn_we_never_made", 0.3);
  EXPECT_NEAR(static_cast<double>(s.size()), 0.3 * Mixer::kSampleRate, 1.0);
  EXPECT_GT(rms(s), 0.01);
  EXPECT_LT(rms(s), 0.3);
  // A request for 1000 s is cut to 10 s, which bounds the memory a single clip can take.
  EXPECT_EQ(synthesize_clip("x", 1000).size(), static_cast<std::size_t>(10 * Mixer::kSampleRate));
}

}  // namespace
}  // namespace dravoline

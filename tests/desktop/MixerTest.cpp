#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "desktop/Mixer.h"

namespace dravoline {
namespace {

Mixer::Samples constant(float value, std::size_t n) {
  return std::make_shared<const std::vector<float>>(n, value);
}

std::vector<float> mix(Mixer& m, std::size_t frames) {
  std::vector<float> out(frames, 99.0f);  // mix must overwrite, not add to, what is there
  m.mix(out.data(), frames);
  return out;
}

// Two sources, told apart by their addresses only.
char kSourceA, kSourceB;

TEST(Mixer, SumsVoicesWithTheirVolumesUnderTheListener) {
  Mixer m;
  m.play(&kSourceA, constant(0.25f, 100), 1.0f, false, false);
  m.play(&kSourceB, constant(0.5f, 100), 0.5f, false, true);
  EXPECT_FLOAT_EQ(mix(m, 10)[5], 0.5f);
  m.set_listener_volume(0.5f);
  EXPECT_FLOAT_EQ(mix(m, 10)[5], 0.25f);
  m.set_listener_volume(0);
  EXPECT_FLOAT_EQ(mix(m, 10)[5], 0.0f);
}

TEST(Mixer, AVoiceEndsWithItsSamplesUnlessItLoops) {
  Mixer m;
  m.play(&kSourceA, constant(0.5f, 30), 1, false, false);
  m.play(&kSourceB, constant(0.25f, 30), 1, true, false);
  const auto out = mix(m, 100);
  EXPECT_FLOAT_EQ(out[29], 0.75f);
  EXPECT_FLOAT_EQ(out[30], 0.25f);  // the one-off is over, the loop goes round
  EXPECT_FLOAT_EQ(out[99], 0.25f);
  EXPECT_EQ(m.voice_count(), 1u);
}

TEST(Mixer, PlayReplacesTheSourcesSoundButOneShotsPlayOn) {
  Mixer m;
  m.play(&kSourceA, constant(0.5f, 10000), 1, true, false);
  m.play(&kSourceA, constant(0.125f, 10000), 1, true, true);  // a one-shot on the same source
  m.play(&kSourceA, constant(0.25f, 10000), 1, true, false);  // replaces the first, with a fade
  const auto out = mix(m, 1000);
  EXPECT_GT(out[0], 0.375f);  // the old sound fades rather than clicks off
  EXPECT_FLOAT_EQ(out[999], 0.375f);
}

TEST(Mixer, StopFadesTheSourcesSoundToSilence) {
  Mixer m;
  m.play(&kSourceA, constant(0.5f, 10000), 1, true, false);
  m.play(&kSourceB, constant(0.25f, 10000), 1, true, false);
  mix(m, 100);
  m.stop(&kSourceA);
  const auto out = mix(m, 1000);
  EXPECT_GT(out[0], 0.25f);
  EXPECT_FLOAT_EQ(out[Mixer::kFadeSamples + 10], 0.25f);  // only B is left
  m.stop(&kSourceB);
  mix(m, 1000);
  EXPECT_EQ(m.voice_count(), 0u);
  const auto silent = mix(m, 10);
  EXPECT_TRUE(std::all_of(silent.begin(), silent.end(), [](float s) { return s == 0; }));
}

TEST(Mixer, ALoudSumIsTurnedDownBelowClippingAndLetBackUp) {
  Mixer m;
  for (int i = 0; i < 4; ++i) m.play(&kSourceA, constant(0.6f, 100), 1, false, true);
  m.play(&kSourceB, constant(0.5f, 44100), 1, false, false);
  const auto out = mix(m, 44100);
  EXPECT_FLOAT_EQ(out[0], Mixer::kCeiling);  // 2.9 turned down, not clipped at full scale
  EXPECT_LE(*std::max_element(out.begin(), out.end()), Mixer::kCeiling);
  EXPECT_LT(out[200], 0.5f);          // still turned down just after the loud moment
  EXPECT_FLOAT_EQ(out[44000], 0.5f);  // and back to its own level a moment later
}

}  // namespace
}  // namespace dravoline

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "desktop/Mixer.h"
#include "desktop/MixerBackend.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"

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

namespace dravoline {
namespace {

// A category's volume scales its voices only, gliding there over one mix, under the listener.
TEST(MixerCategories, EachCategorysVolumeScalesOnlyItsOwnVoices) {
  Mixer m;
  char music, effects, siren;
  m.play(&music, constant(0.1f, 100000), 1, true, false, 1, 0, AudioCategory::music);
  m.play(&effects, constant(0.2f, 100000), 1, true, false, 1, 0, AudioCategory::effects);
  m.play(&siren, constant(0.3f, 100000), 1, true, false, 1, 0, AudioCategory::siren);
  struct Case {
    float music, effects, siren;
  };
  for (const Case& c :
       {Case{1, 1, 1}, Case{0.5f, 1, 1}, Case{1, 0, 1}, Case{1, 1, 0.3f}, Case{0, 0, 0}}) {
    m.set_category_volume(AudioCategory::music, c.music);
    m.set_category_volume(AudioCategory::effects, c.effects);
    m.set_category_volume(AudioCategory::siren, c.siren);
    mix(m, 100);  // the glide
    const float want = 0.1f * c.music + 0.2f * c.effects + 0.3f * c.siren;
    EXPECT_NEAR(mix(m, 100)[50], want, 1e-5f) << c.music << "/" << c.effects << "/" << c.siren;
    EXPECT_NEAR(m.level(&siren), 0.3f * c.siren, 1e-5f);
  }
  m.set_category_volume(AudioCategory::siren, 1);
  m.set_listener_volume(0.5f);
  mix(m, 100);
  EXPECT_NEAR(mix(m, 100)[50], 0.15f, 1e-5f);
}

// Through the engine's audio and the real backend: a source's category decides which volume it
// hears, and a backend set later hears the volumes already chosen.
TEST(MixerCategories, TheEnginesCategoryVolumesReachTheBackendsMix) {
  Engine e;
  e.audio().set_category_volume(AudioCategory::siren, 0);  // before the backend comes
  MixerBackend backend;
  e.audio().set_backend(&backend);
  GameObject& o = e.create("sounds");
  std::array<AudioSource*, 3> sources{};
  const std::array<AudioCategory, 3> categories{AudioCategory::music, AudioCategory::effects,
                                                AudioCategory::siren};
  for (std::size_t i = 0; i < 3; ++i) {
    sources[i] = &e.create("s" + std::to_string(i), &o).add_component<AudioSource>();
    sources[i]->category = categories[i];
    sources[i]->clip = make_clip("siren", 2.0);
    sources[i]->loop = true;
  }
  e.frame(1.0 / 60);
  for (AudioSource* s : sources) s->play();
  std::vector<float> out(735 * 2);
  auto levels = [&] {
    backend.mixer().mix_stereo(out.data(), 735);
    backend.mixer().mix_stereo(out.data(), 735);
    std::array<float, 3> l{};
    for (std::size_t i = 0; i < 3; ++i) l[i] = backend.mixer().level(sources[i]);
    return l;
  };
  std::array<float, 3> l = levels();
  EXPECT_GT(l[0], 1e-3f);
  EXPECT_NEAR(l[1], l[0], 1e-6f);  // the same clip at the same point
  EXPECT_EQ(l[2], 0.0f);
  e.audio().set_category_volume(AudioCategory::music, 0.5f);
  e.audio().set_category_volume(AudioCategory::siren, 1);
  l = levels();
  EXPECT_NEAR(l[0], l[1] * 0.5f, 1e-5f);
  EXPECT_NEAR(l[2], l[1], 1e-6f);
  e.audio().set_backend(nullptr);
}

}  // namespace
}  // namespace dravoline

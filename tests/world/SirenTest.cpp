/*
 * Tests a component that flashes a car's flares in a rhythm chosen by vehicleID and plays a siren,
 * in a play scene and a garage scene. Each test builds a fresh scene, steps it in 1/60 s frames,
 * and reads the lights as a string, '#' for lit and '.' for dark, and the siren starts from the
 * audio history.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/LensFlare.h"
#include "world/policeSirens.h"

namespace dravoline {
namespace {

// A car with `lights` roof lights and a siren source, built in a scene of the given name.
struct SirenScene {
  Engine engine;
  policeSirens* sirens = nullptr;
  std::vector<LensFlare*> flares;
  GameObject* off_icon = nullptr;

  SirenScene(const std::string& scene, int vehicle_id, std::vector<float> start_brightness) {
    // The two copied values are constructor parameters and would dangle if the builder ran later.
    // The members are reached through this, so the object must stay where it was built.
    engine.register_scene(scene, [&, vehicle_id, start_brightness](Engine& e) {
      GameObject& car = e.create("car");
      auto& audio = car.add_component<AudioSource>();
      audio.clip = make_clip("siren", 2.0);
      audio.loop = true;
      off_icon = &e.create("SirenOffPng");
      for (std::size_t i = 0; i < start_brightness.size(); ++i) {
        GameObject& l = e.create("Sirens" + std::to_string(i), &car);
        auto& f = l.add_component<LensFlare>();
        f.brightness = start_brightness[i];
        flares.push_back(&f);
      }
      sirens = &car.add_component<policeSirens>();
      sirens->vehicleID = vehicle_id;
      sirens->Sirens = flares;
      sirens->sirenAudio = &audio;
      sirens->SirenOffPng = off_icon;
    });
    engine.start(scene);
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(1.0 / 60.0);
  }
  bool lit(std::size_t i) const { return flares[i]->brightness > 0; }
  std::string pattern() const {
    std::string s;
    for (auto* f : flares) s += f->brightness > 0 ? '#' : '.';
    return s;
  }
  int siren_plays() {
    int n = 0;
    for (auto& r : engine.audio().history()) n += r.clip == "siren";
    return n;
  }
};

TEST(PoliceSirens, PatternOneTogglesEveryLightTogetherEveryFifthOfASecond) {
  SirenScene s("GamePlay", 1, {0, 0, 0, 0});
  std::vector<long> toggles;
  std::string last = s.pattern();
  for (int f = 0; f < 60; ++f) {
    s.frames(1);
    if (s.pattern() != last) {
      EXPECT_TRUE(s.pattern() == "####" || s.pattern() == "....") << s.pattern();
      toggles.push_back(s.engine.time().frame_count());
      last = s.pattern();
    }
  }
  // Sixty frames hold about five periods of 12 frames, so four toggles leave room for where the
  // first one falls.
  ASSERT_GE(toggles.size(), 4u);
  for (std::size_t i = 1; i < toggles.size(); ++i)
    EXPECT_NEAR(toggles[i] - toggles[i - 1], 12, 1);  // 0.2 s at 60 frames a second
}

TEST(PoliceSirens, PatternThreeAlternatesPairsWhenTheyStartDark) {
  SirenScene s("GamePlay", 3, {0, 0, 0, 0});
  s.frames(1);
  EXPECT_EQ(s.pattern(), "##..");  // period 0: the front pair lights on the first frame
  // 0.35 s later the rear pair lights, and one frame after that the front pair goes dark.
  int frame = 1;
  // The limit of 40 frames ends the loop if the pattern never changes, leaving the checks below to
  // fail instead of the test hanging.
  while (s.pattern() == "##.." && frame < 40) {
    s.frames(1);
    ++frame;
  }
  EXPECT_EQ(s.pattern(), "####");
  EXPECT_NEAR(frame, 22, 1);
  s.frames(1);
  EXPECT_EQ(s.pattern(), "..##");
  // One period is 0.35 s, or 21 frames, after which the pairs have swapped back.
  s.frames(21);
  EXPECT_EQ(s.pattern(), "##..");
}

TEST(PoliceSirens, UnconfiguredPatternTogglesEveryFrame) {
  // With vehicleID 0 there is no wait between toggles; IDs 1, 2 and 3 are tested here at 0.2, 0.15
  // and 0.35 s.
  SirenScene s("GamePlay", 0, {0, 0, 0, 0});
  s.frames(1);
  EXPECT_EQ(s.pattern(), "####");
  s.frames(1);
  EXPECT_EQ(s.pattern(), "....");
  s.frames(1);
  EXPECT_EQ(s.pattern(), "####");
}

TEST(PoliceSirens, AlarmSetTwiceReturnsToOnWithTheSirenOneSecondLater) {
  SirenScene s("GamePlay", 1, {0, 0, 0, 0});
  s.frames(70);
  EXPECT_EQ(s.siren_plays(), 1);  // the siren starts a second after the car appears
  s.sirens->AlarmSet();
  EXPECT_FALSE(s.sirens->moop_enabled);
  EXPECT_FALSE(s.flares[0]->object().active_self());
  // This icon is active while the siren is on and hidden while it is off.
  EXPECT_FALSE(s.off_icon->active_self());
  // Switching off deactivates the flare objects but leaves their brightness alone, so the string
  // may still show '#' and must merely stop changing.
  const std::string frozen = s.pattern();
  s.frames(30);
  EXPECT_EQ(s.pattern(), frozen);
  s.sirens->AlarmSet();
  EXPECT_TRUE(s.sirens->moop_enabled);
  EXPECT_TRUE(s.flares[0]->object().active_self());
  EXPECT_TRUE(s.off_icon->active_self());
  // 55 frames are 0.92 s, just short of the delay; the ten after them reach 1.08 s and pass it.
  s.frames(55);
  EXPECT_EQ(s.siren_plays(), 1);
  s.frames(10);
  EXPECT_EQ(s.siren_plays(), 2);
}

TEST(PoliceSirens, AlarmOffWhileOffDoesNothing) {
  SirenScene s("GamePlay", 1, {0, 0, 0, 0});
  s.sirens->AlarmSet();
  // If this call toggled instead of only switching off, the alarm would be on again here and the
  // next AlarmSet would silence it.
  s.sirens->AlarmOff();
  EXPECT_FALSE(s.sirens->moop_enabled);
  s.sirens->AlarmSet();
  EXPECT_TRUE(s.sirens->moop_enabled);
  EXPECT_TRUE(s.sirens->sirenAudio->enabled());
}

TEST(PoliceSirens, GarageCarsFlashSilently) {
  SirenScene s("Garage", 2, {0, 0, 0, 0});
  // Two seconds is well past the one-second delay after which a car in play sounds its siren.
  s.frames(120);
  EXPECT_EQ(s.siren_plays(), 0);
  EXPECT_FALSE(s.sirens->sirenAudio->enabled());
  s.frames(1);
  const std::string a = s.pattern();
  // Nine frames are one 0.15 s period. Waiting for two could bring the lights back to the first
  // pattern and hide the change.
  s.frames(9);
  EXPECT_NE(s.pattern(), a);  // 0.15 s pattern: lights change within ten frames
}

}  // namespace
}  // namespace dravoline

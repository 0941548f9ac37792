// Audio sources as the headless backend records them, and the listener volume.

#include <gmock/gmock.h>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "support/EngineFixture.h"

namespace dravoline::test {
namespace {

using ::testing::IsEmpty;

// Drives one AudioSource through play, play_one_shot and play_delayed and checks what reaches the
// audio system's history. The fixture hangs a Siren with a two-second clip under a Car, so a test
// can silence it directly or through its parent. played() looks at the history without using it
// up, while take_recent() hands over only records not taken before, so the two can differ in size.
// Tests about delays or clip length step the engine before they look.
class AudioTest : public EngineFixture {
 protected:
  AudioTest() : car(make("Car")), source(make("Siren", &car).add_component<AudioSource>()) {
    source.clip = make_clip("siren", 2.0);
  }
  const std::deque<PlayRecord>& played() { return engine.audio().history(); }

  GameObject& car;
  AudioSource& source;
};

TEST_F(AudioTest, OneShotRecordsTheSourceVolumeTimesItsScale) {
  source.volume = 0.5f;
  source.play_one_shot(make_clip("beep", 0.1), 0.5f);
  ASSERT_EQ(played().size(), 1u);
  EXPECT_EQ(played()[0].clip, "beep");
  EXPECT_EQ(played()[0].source, "Car/Siren");
  EXPECT_FLOAT_EQ(played()[0].volume, 0.25f);
  EXPECT_TRUE(played()[0].one_shot);
  EXPECT_FALSE(source.is_playing());  // a one-shot does not take over the source's own clip

  source.play();
  EXPECT_TRUE(source.is_playing());
  EXPECT_FLOAT_EQ(played().back().volume, 0.5f);
  // Both records, the one-shot and the normal play, are handed over here, so the second take finds
  // nothing.
  EXPECT_EQ(engine.audio().take_recent().size(), 2u);
  EXPECT_THAT(engine.audio().take_recent(), IsEmpty());
}

TEST_F(AudioTest, ADisabledOrInactiveSourcePlaysNothing) {
  source.set_enabled(false);
  source.play();
  source.play_one_shot(make_clip("beep", 0.1));
  source.play_delayed(0.1);
  source.set_enabled(true);
  car.set_active(false);
  source.play();
  source.play_one_shot(make_clip("beep", 0.1));
  car.set_active(true);
  // Half a second is well past the 0.1 second delay, so a delayed play that had been queued while
  // disabled would show up by now.
  step_seconds(0.5);
  EXPECT_THAT(played(), IsEmpty());
  EXPECT_FALSE(source.is_playing());
}

// Hours of play keep the record the same size; a taker gets what is still held since its last
// take.
TEST_F(AudioTest, TheRecordKeepsOnlyTheNewestSounds) {
  const auto beep = make_clip("beep", 0.1);
  for (std::size_t i = 0; i < 3 * AudioSystem::kHistory; ++i) source.play_one_shot(beep);
  EXPECT_EQ(played().size(), AudioSystem::kHistory);
  EXPECT_EQ(engine.audio().take_recent().size(), AudioSystem::kHistory);
  // The history is already full, so these two push out the two oldest: its size stays at kHistory
  // while the next take gets just 2.
  source.play_one_shot(beep);
  source.play_one_shot(beep);
  EXPECT_EQ(engine.audio().take_recent().size(), 2u);
  EXPECT_EQ(played().size(), AudioSystem::kHistory);
}

TEST_F(AudioTest, DisablingStopsThePlayingClip) {
  source.loop = true;
  source.play();
  EXPECT_TRUE(source.is_playing());
  source.set_enabled(false);
  EXPECT_FALSE(source.is_playing());
}

TEST_F(AudioTest, PlayDelayedStartsOnceAfterItsDelay) {
  source.play_delayed(0.5);
  step_seconds(0.45);
  EXPECT_THAT(played(), IsEmpty());
  step_seconds(0.1);
  ASSERT_EQ(played().size(), 1u);
  EXPECT_EQ(played()[0].clip, "siren");
  EXPECT_FALSE(played()[0].one_shot);
  step_seconds(1);
  EXPECT_EQ(played().size(), 1u);
  EXPECT_TRUE(source.is_playing());
  // The clip began about 0.5 s in. By now some 3.55 s have passed, beyond its end at about 2.5 s.
  step_seconds(2);
  EXPECT_FALSE(source.is_playing());  // the clip is two seconds long
}

TEST_F(AudioTest, PlayOnAwakePlaysEachTimeTheSourceIsEnabled) {
  // The batch holds back creation until the fields are set, so the first enable already sees
  // play_on_awake and the clip. That gives one play, and switching off and on gives the second.
  engine.begin_batch();
  auto& horn = make("Horn").add_component<AudioSource>();
  horn.clip = make_clip("horn", 0.5);
  horn.play_on_awake = true;
  engine.end_batch();
  horn.set_enabled(false);
  horn.set_enabled(true);
  EXPECT_EQ(played().size(), 2u);
}

TEST_F(AudioTest, ListenerVolumeIsClampedToZeroToOne) {
  for (auto [in, out] : {std::pair{0.3f, 0.3f}, {2.0f, 1.0f}, {-1.0f, 0.0f}}) {
    engine.audio().set_listener_volume(in);
    EXPECT_FLOAT_EQ(engine.audio().listener_volume(), out) << in;
  }
}

}  // namespace
}  // namespace dravoline::test

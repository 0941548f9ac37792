// The player's options through a real store file: what is stored comes back after a reopen, a
// bad stored value reads as its default and stays, a given setting wins over the store, and
// applying them reaches the audio's categories and the screen.

#include "progress/PlayerOptions.h"

#include <gtest/gtest.h>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/KeyBindings.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/store/PrefsStore.h"
#include "progress/PrefKeys.h"
#include "support/TempDir.h"

namespace dravoline {
namespace {

namespace keys = progress;

// Gives each test its own directory, log and settings, and lets it open a store on one fixed file
// there. Most tests write raw values through the store, load them into PlayerOptions or
// KeyBindings together with any overrides in the settings, and compare; the last one needs no
// store and applies options straight to an engine. Stores are locals of the tests, so they are
// closed before the directory and log they were opened with go away.
class PlayerOptionsTest : public testing::Test {
 protected:
  std::unique_ptr<PrefsStore> open() { return PrefsStore::open(dir.path() / "prefs.sqlite3", log); }
  test::TempDir dir;
  Log log;
  Settings settings;
};

TEST_F(PlayerOptionsTest, StoredOptionsAndKeysComeBackFromTheFile) {
  {
    // This store lives only to the end of the block. It must be gone before the second open, so
    // that the values read back come from the file and not from memory.
    auto prefs = open();
    prefs->set_int(keys::kMusicVolume, 30);
    prefs->set_int(keys::kEffectsVolume, 0);
    prefs->set_int(keys::kMuted, 1);
    prefs->set_int(keys::kFullscreen, 1);
    prefs->set_int(keys::kVSync, 0);
    prefs->set_int(keys::kRenderScale, 75);
    prefs->set_int(keys::kBannerFeed, 0);
    prefs->set_string(keys::kQuality, keys::kQualityLow);
    KeyBindings kb;
    // An empty string is bind's answer when it takes the key. The test stops here otherwise, since
    // the later checks would have nothing to find.
    ASSERT_EQ(kb.bind("throttle", "i"), "");
    ASSERT_EQ(kb.bind("pause", "f2"), "");
    store_key_bindings(*prefs, kb);
  }
  auto prefs = open();
  const PlayerOptions o = PlayerOptions::load(*prefs, settings);
  EXPECT_EQ(o.music, 30);
  EXPECT_EQ(o.effects, 0);
  // Never stored above, so this is the default.
  EXPECT_EQ(o.siren, 100);
  EXPECT_TRUE(o.muted);
  EXPECT_TRUE(o.fullscreen);
  EXPECT_FALSE(o.vsync);
  EXPECT_FLOAT_EQ(o.render_scale, 0.75f);
  EXPECT_FALSE(o.banner_feed);
  EXPECT_TRUE(o.low_quality);
  KeyBindings kb;
  load_key_bindings(*prefs, kb);
  EXPECT_EQ(kb.key_for("throttle"), "i");
  EXPECT_EQ(kb.key_for("pause"), "f2");
  EXPECT_EQ(kb.key_for("brake"), "s");
  EXPECT_EQ(prefs->get_string("Key.throttle", ""), "i");
}

TEST_F(PlayerOptionsTest, ABadStoredValueReadsAsItsDefaultAndStays) {
  auto prefs = open();
  struct Case {
    std::string_view key;
    int value;
  };
  // Being within 0 to 100 is not enough for a volume: 35 is refused here, while 30 and 40 are read
  // back in the other tests. The rest are out of range or, for the switches, neither 0 nor 1.
  for (const Case& c : {Case{keys::kMusicVolume, 35}, Case{keys::kSirenVolume, 110},
                        Case{keys::kEffectsVolume, -10}, Case{keys::kVSync, 7},
                        Case{keys::kRenderScale, 33}, Case{keys::kFullscreen, -1}})
    prefs->set_int(c.key, c.value);
  // Two ways for a binding to be bad: a key name that does not exist, and a key that already
  // belongs to another action. Neither may disturb the default bindings.
  prefs->set_string("Key.siren", "no such key");
  prefs->set_string("Key.reset", "w");  // throttle's
  const PlayerOptions o = PlayerOptions::load(*prefs, settings);
  EXPECT_EQ(o.music, 100);
  EXPECT_EQ(o.siren, 100);
  EXPECT_EQ(o.effects, 100);
  EXPECT_TRUE(o.vsync);
  EXPECT_FLOAT_EQ(o.render_scale, 0);
  EXPECT_FALSE(o.fullscreen);
  KeyBindings kb;
  load_key_bindings(*prefs, kb);
  EXPECT_TRUE(kb.is_default());
  // Loading must not write the default back over the bad value.
  EXPECT_EQ(prefs->get_int(keys::kMusicVolume, 0), 35);
  EXPECT_EQ(prefs->get_string("Key.siren", ""), "no such key");
}

TEST_F(PlayerOptionsTest, MuteFollowsTheOlderSoundSwitchUntilItIsStored) {
  auto prefs = open();
  prefs->set_int(keys::kAudioVolume, 0);
  EXPECT_TRUE(PlayerOptions::load(*prefs, settings).muted);
  // The older switch is still 0 at this point, so the false below shows that a stored mute
  // outranks it, even when that mute is 0.
  prefs->set_int(keys::kMuted, 0);
  EXPECT_FALSE(PlayerOptions::load(*prefs, settings).muted);
}

TEST_F(PlayerOptionsTest, AGivenSettingWinsOverTheStoredValue) {
  auto prefs = open();
  prefs->set_int(keys::kMusicVolume, 20);
  prefs->set_int(keys::kVSync, 0);
  prefs->set_int(keys::kRenderScale, 50);
  prefs->set_int(keys::kBannerFeed, 1);
  prefs->set_int(keys::kSirenVolume, 40);
  // The overrides differ from what was stored, so each check can tell the two sources apart. The
  // units differ as well: the store holds the render scale as a percentage, 50, while the setting
  // is the factor itself, 1.
  for (const char* o : {"audio.music_volume=70", "render.vsync=true", "render.scale=1",
                        "promo.banner_feed=false", "audio.muted=true"})
    settings.apply_override(o);
  const PlayerOptions opts = PlayerOptions::load(*prefs, settings);
  EXPECT_EQ(opts.music, 70);
  EXPECT_EQ(opts.siren, 40);  // not given: the store's
  EXPECT_TRUE(opts.vsync);
  EXPECT_FLOAT_EQ(opts.render_scale, 1);
  EXPECT_FALSE(opts.banner_feed);
  EXPECT_TRUE(opts.muted);
  EXPECT_EQ(prefs->get_int(keys::kMusicVolume, 0), 20);  // the store keeps the player's
  settings.apply_override("render.scale=0.1");
  // An unusable setting is an error, unlike an unusable stored value, which quietly becomes the
  // default. It surfaces on loading, since the override itself was accepted outside this check.
  EXPECT_THROW(PlayerOptions::load(*prefs, settings), SettingsError);
}

TEST_F(PlayerOptionsTest, ApplyingSetsTheCategoryVolumesAndTheScreen) {
  Engine e;
  PlayerOptions o;
  o.music = 40;
  o.siren = 0;
  o.vsync = false;
  o.fullscreen = true;
  o.render_scale = 0.5f;
  o.apply(e);
  // Options hold volumes as percentages and the audio takes fractions, so 40 becomes 0.4; effects,
  // left alone, comes out at its full 1.
  EXPECT_FLOAT_EQ(e.audio().category_volume(AudioCategory::music), 0.4f);
  EXPECT_FLOAT_EQ(e.audio().category_volume(AudioCategory::effects), 1);
  EXPECT_FLOAT_EQ(e.audio().category_volume(AudioCategory::siren), 0);
  EXPECT_FALSE(e.screen().vsync);
  EXPECT_TRUE(e.screen().fullscreen);
  EXPECT_FLOAT_EQ(e.screen().render_scale, 0.5f);
  o.muted = true;
  o.apply(e);
  // Muting works by taking the category volume to 0, here from the 1 that the first apply had set.
  EXPECT_FLOAT_EQ(e.audio().category_volume(AudioCategory::effects), 0);
  EXPECT_FLOAT_EQ(e.audio().listener_volume(), 1);  // the pause's mute stays its own
}

}  // namespace
}  // namespace dravoline

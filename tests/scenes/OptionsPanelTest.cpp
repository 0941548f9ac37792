// The options panel in the real game over a real store file: each change is stored and acts at
// once (the audio's category volumes, the screen, the camera's quality, the banner feed, the
// keys), survives a restart, and a setting given on the command line still wins.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/Game.h"
#include "app/ScenarioRunner.h"
#include "gameplay/canvas_handler.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/KeyBindings.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/Text.h"
#include "promo/Vrel_Manager.h"
#include "scenes/OptionsPanel.h"
#include "support/GameFixture.h"
#include "support/TempDir.h"

namespace dravoline {
namespace {

// Drives whole games through the options panel, partly by scenario text and partly by direct
// calls, and checks the stored preferences together with the live engine state. Every start()
// within a test uses the same temporary folder, so what one game stores is what the next one
// reads. A test calls start() before run() or engine(), since both work on the current game.
class OptionsPanelTest : public testing::Test {
 protected:
  void start(std::vector<std::string> overrides = {}, std::string scene = {}) {
    // Destroyed explicitly because the assignment below would build the new game first and only
    // then drop the old one, leaving two games over the same data folder at once.
    game.reset();
    GameOptions o;
    o.data_dir = dir.path();
    o.setting_overrides = std::move(overrides);
    o.first_scene = std::move(scene);
    game = std::make_unique<Game>(o);
  }
  ScenarioRunner::Status run(const std::string& text) {
    // Cleared so that a failure prints only this script's errors. The game itself is not reset: a
    // second run() carries on where the first one stopped.
    err.str({});
    ScenarioRunner runner(*game, game_hooks(), out, err);
    return runner.run_text(text, "test.scn");
  }
  Engine& engine() { return game->engine(); }
  float volume(AudioCategory c) { return engine().audio().category_volume(c); }

  test::TempDir dir;
  std::unique_ptr<Game> game;
  std::ostringstream out, err;
};

TEST_F(OptionsPanelTest, GarageChangesActAtOnceAndSurviveARestart) {
  start();
  // Volumes are stored as percentages and a press takes off 10: two presses bring the music from
  // 100 to 80, one brings the siren to 90.
  ASSERT_EQ(run("wait 7\npress MainMenu_Panel/Options\nexpect active Options_Panel\n"
                "press music_down\npress music_down\npress siren_down\n"
                "expect text music_value = 80%\nexpect pref MusicVolume = 80\n"
                "expect pref SirenVolume = 90\n"
                "press toggle_vsync\nexpect pref VSync = 0\n"
                "press next_render_scale\npress next_render_scale\nexpect pref RenderScale = 75\n"
                "expect text Options_Panel/settings_page/next_render_scale/Text = 75%\n"
                "press toggle_fullscreen\nexpect pref Fullscreen = 1\n"),
            ScenarioRunner::kPassed)
      << err.str();
  // The audio system holds fractions, so a stored 80 must arrive as 0.8. The effects, which no
  // button touched, stay at 1, which shows that the buttons act on their own category alone.
  EXPECT_FLOAT_EQ(volume(AudioCategory::music), 0.8f);
  EXPECT_FLOAT_EQ(volume(AudioCategory::siren), 0.9f);
  EXPECT_FLOAT_EQ(volume(AudioCategory::effects), 1);
  EXPECT_FALSE(engine().screen().vsync);
  EXPECT_FLOAT_EQ(engine().screen().render_scale, 0.75f);
  EXPECT_TRUE(engine().screen().fullscreen);

  // Muting, and the keys page: a conflict is refused with a message, a free key is bound and
  // stored. The keys are offered as the front end offers them while the panel waits for one.
  auto* panel = engine().find_object_of_type<OptionsPanel>();
  ASSERT_NE(panel, nullptr);
  panel->toggle_mute();
  EXPECT_EQ(engine().prefs().get_int("Muted", -1), 1);
  EXPECT_EQ(engine().prefs().get_int("AudioVolume", -1), 0);
  // Muting zeroes the live volumes but leaves the stored MusicVolume at 80; that is how unmuting
  // after the restart below can bring the music back to 0.8.
  EXPECT_FLOAT_EQ(volume(AudioCategory::music), 0);
  EXPECT_FLOAT_EQ(volume(AudioCategory::effects), 0);
  KeyBindings& kb = *engine().system<KeyBindings>();
  panel->show_keys();
  EXPECT_EQ(panel->title->text, "Keys");
  // The template argument is the index of the action, and the same index picks its label in
  // key_values. The label reads "..." until a key is offered.
  panel->bind_key<8>();  // siren
  EXPECT_EQ(panel->key_values[8]->text, "...");
  EXPECT_EQ(panel->key_message->text, "Press a key for siren");
  ASSERT_TRUE(kb.offer("p"));
  // An offered key is taken up by the panel during a frame, so one has to pass before the label
  // and the message are checked.
  engine().frame(ScenarioRunner::kFrameTime);
  EXPECT_EQ(panel->key_message->text, "P is already used for pause");
  // A refusal puts the old key back and ends the wait, so bind_key has to be called again before
  // the next key is offered.
  EXPECT_EQ(panel->key_values[8]->text, "H");
  panel->bind_key<8>();
  ASSERT_TRUE(kb.offer("j"));
  engine().frame(ScenarioRunner::kFrameTime);
  EXPECT_EQ(panel->key_values[8]->text, "J");
  EXPECT_EQ(panel->key_message->text, "");
  // Stored in the lower-case form in which the key was offered; only the label shows a capital.
  EXPECT_EQ(engine().prefs().get_string("Key.siren", ""), "j");

  // A restart reads them all back from the file. (The listener as a muted drive leaves it.)
  start();
  // Set to 0 by hand so that the listener check at the end means something: unmuting has to raise
  // the listener to 1 as well as restore the category volumes.
  engine().audio().set_listener_volume(0);
  EXPECT_FLOAT_EQ(volume(AudioCategory::music), 0);  // still muted
  EXPECT_FALSE(engine().screen().vsync);
  EXPECT_FLOAT_EQ(engine().screen().render_scale, 0.75f);
  // Translation goes from the bound key to the action's default one: pressing j now counts as h.
  EXPECT_EQ(engine().system<KeyBindings>()->translate("j"), "h");
  // The game starts muted, so this press of toggle_mute turns muting off. Going back to the
  // default keys also writes h over the stored j, so the old binding does not return at the next
  // start.
  ASSERT_EQ(run("wait 7\npress MainMenu_Panel/Options\npress toggle_mute\n"
                "expect text music_value = 80%\nexpect text toggle_mute/Text = Off\n"
                "press show_keys\npress keys_default\nexpect pref Key.siren = h\n"
                "expect text bind_siren/Text = H\n"
                "expect text key_message = Every key is back on its default\n"
                "press show_settings\npress close\nexpect inactive Options_Panel\n"),
            ScenarioRunner::kPassed)
      << err.str();
  EXPECT_FLOAT_EQ(volume(AudioCategory::music), 0.8f);
  EXPECT_FLOAT_EQ(engine().audio().listener_volume(), 1);
  EXPECT_TRUE(engine().system<KeyBindings>()->is_default());
}

TEST_F(OptionsPanelTest, AGivenSettingWinsOverTheStore) {
  start();
  // Written straight to the store, past the panel, so these values count from the next start().
  engine().prefs().set_int("MusicVolume", 20);
  engine().prefs().set_int("BannerFeed", 1);
  start({"audio.music_volume=60", "promo.banner_feed=false"});
  EXPECT_FLOAT_EQ(volume(AudioCategory::music), 0.6f);
  ASSERT_EQ(run("wait 7\nexpect text music_value = 60%\n"), ScenarioRunner::kPassed) << err.str();
  EXPECT_EQ(Vrel_Manager::Instance, nullptr) << "no feed, no manager";
  // Started without overrides, the game is back at the stored 20: the 60 given before was used for
  // that run only and never saved.
  start();
  EXPECT_FLOAT_EQ(volume(AudioCategory::music), 0.2f);
}

TEST_F(OptionsPanelTest, ThePausePanelOpensTheOptionsOverItAndKeepsItsButtons) {
  start({}, "GamePlay");
  // A timescale of 0 is the pause itself. It is checked with the options open and again after they
  // close, since leaving the options must not set the game running.
  ASSERT_EQ(run("wait 3\npress Canvas/GamePlay/Pause_Resume\nexpect active Pause_Panel\n"
                "expect active Pause_Panel/Check_Camera\nexpect active Pause_Panel/Back_to_Garage\n"
                "press Pause_Panel/Options\nexpect active Options_Panel\n"
                "press toggle_quality\nexpect pref Quality = Low\n"
                "expect text camera_status = Low\n"
                "expect text Options_Panel/settings_page/toggle_quality/Text = Low\n"
                "press toggle_banner_feed\nexpect pref BannerFeed = 0\n"
                // Esc closes the options and leaves the pause as it was; P does nothing there.
                "key p\nframes 2\nexpect active Options_Panel\nexpect timescale = 0\n"
                "key escape\nframes 2\nexpect inactive Options_Panel\nexpect active Pause_Panel\n"
                "expect timescale = 0\n"
                "press Pause_Panel/Pause_Resume\nexpect inactive Pause_Panel\n"),
            ScenarioRunner::kPassed)
      << err.str();
  EXPECT_EQ(Vrel_Manager::Instance, nullptr) << "the feed turned off at once";
  // The panel is closed by now but can still be found and called directly. The new manager is
  // looked for only after a frame has run.
  engine().find_object_of_type<OptionsPanel>()->toggle_banner_feed();
  engine().frame(ScenarioRunner::kFrameTime);
  EXPECT_EQ(engine().prefs().get_int("BannerFeed", -1), 1);
  EXPECT_NE(Vrel_Manager::Instance, nullptr);
}

TEST_F(OptionsPanelTest, TheControlsHintNamesTheBoundKeys) {
  start();
  // One game stores the bindings and the next one builds its hint from them. Just the first letter
  // is raised, so "left shift" reads "Left shift", and actions without a stored key show their
  // defaults.
  engine().prefs().set_string("Key.siren", "j");
  engine().prefs().set_string("Key.handbrake", "left shift");
  start({}, "GamePlay");
  ASSERT_EQ(run("wait 2.2\nexpect active controls_hint\n"
                "expect text controls_hint/keys = Drive: W / S (S brakes)    Steer: A / D    "
                "Drift: Left shift\n"
                "expect text controls_hint/more_keys = Siren: J    Look back: C    Reset: R    "
                "Map: M    Pause: P\n"),
            ScenarioRunner::kPassed)
      << err.str();
}

}  // namespace
}  // namespace dravoline

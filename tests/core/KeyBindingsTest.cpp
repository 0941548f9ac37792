// The player's key bindings: what a physical key stands for, rebinding, the conflict rule, the
// defaults and rebinding by pressing a key.

#include "platform/core/KeyBindings.h"

#include <gtest/gtest.h>

#include <string>

namespace dravoline {
namespace {

TEST(KeyBindings, APhysicalKeyStandsForItsActionsLogicalName) {
  KeyBindings kb;
  ASSERT_EQ(kb.bind("throttle", "k"), "");
  ASSERT_EQ(kb.bind("pause", "f2"), "");
  struct Case {
    const char* physical;
    const char* logical;
  };
  for (const Case& c : {
           Case{"k", "w"},   // bound: the game reads throttle's own name
           Case{"w", ""},    // throttle's default key no longer throttles
           Case{"f2", "p"},  // pause moved too
           Case{"p", ""},
           Case{"s", "s"},  // untouched actions keep their keys
           Case{"space", "space"},
           Case{"up", "up"},  // keys no action uses pass through
           Case{"g", "g"},
           Case{"return", "return"},
       })
    EXPECT_EQ(kb.translate(c.physical), c.logical) << c.physical;
}

TEST(KeyBindings, AKeyAnotherActionHoldsIsRefusedAndNothingChanges) {
  KeyBindings kb;
  EXPECT_EQ(kb.bind("throttle", "s"), "brake");
  EXPECT_EQ(kb.key_for("throttle"), "w");
  EXPECT_EQ(kb.key_for("brake"), "s");
  ASSERT_EQ(kb.bind("brake", "j"), "");
  EXPECT_EQ(kb.bind("throttle", "s"), "");  // free again once brake moved
  EXPECT_EQ(kb.bind("siren", "j"), "brake");
  EXPECT_EQ(kb.bind("siren", "h"), "");  // its own key again is no conflict
  for (const char* bad : {"", "shift", "f13", "f0", "ß", "zz"})
    EXPECT_EQ(kb.bind("siren", bad), "?") << bad;
  EXPECT_EQ(kb.bind("jump", "j"), "?");
  EXPECT_EQ(kb.key_for("siren"), "h");
}

TEST(KeyBindings, DefaultsRestoreEveryAction) {
  KeyBindings kb;
  for (const auto& a : KeyBindings::actions()) EXPECT_EQ(kb.key_for(a.id), a.logical);
  kb.bind("look_back", "v");
  kb.bind("back", "backspace");
  EXPECT_FALSE(kb.is_default());
  kb.reset();
  EXPECT_TRUE(kb.is_default());
  EXPECT_EQ(kb.translate("escape"), "escape");
  EXPECT_EQ(kb.translate("backspace"), "backspace");
}

TEST(KeyBindings, ACaptureTakesTheNextKeyAndReportsAConflict) {
  KeyBindings kb;
  EXPECT_FALSE(kb.offer("k"));  // not capturing: the key is the game's
  kb.begin_capture("reset");
  EXPECT_TRUE(kb.capturing());
  EXPECT_FALSE(kb.offer(""));  // a key without a name waits for another
  EXPECT_TRUE(kb.offer("escape"));
  auto c = kb.take_capture();
  ASSERT_TRUE(c);
  EXPECT_EQ(c->action, "reset");
  EXPECT_EQ(c->conflict, "back");
  EXPECT_EQ(kb.key_for("reset"), "r");
  EXPECT_FALSE(kb.capturing());
  EXPECT_FALSE(kb.take_capture());

  kb.begin_capture("reset");
  EXPECT_TRUE(kb.offer("t"));
  c = kb.take_capture();
  ASSERT_TRUE(c);
  EXPECT_EQ(c->conflict, "");
  EXPECT_EQ(kb.key_for("reset"), "t");
}

TEST(KeyBindings, KeysAreWrittenAsAPlayerReadsThem) {
  EXPECT_EQ(KeyBindings::display_name("w"), "W");
  EXPECT_EQ(KeyBindings::display_name("escape"), "Esc");
  EXPECT_EQ(KeyBindings::display_name("f11"), "F11");
  EXPECT_EQ(KeyBindings::display_name("left shift"), "Left shift");
}

}  // namespace
}  // namespace dravoline

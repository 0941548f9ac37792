/*
 * Calls the hooks that the desktop window uses on a running game and checks them against the
 * panels on screen. Each test starts the city ("GamePlay") or the garage, lets it run for a
 * moment, then calls focus_lost, still or driving with the engine. The city tests open panels
 * through canvas_handler::instance, so the scene must have started before that pointer is used.
 * Most changes are followed by a frame before the result is read.
 */
#include <gtest/gtest.h>

#include "app/DesktopHooks.h"
#include "gameplay/canvas_handler.h"
#include "platform/audio/AudioSystem.h"
#include "support/GameFixture.h"

namespace dravoline::test {
namespace {

// The pause is visible as soon as the hook returns, with the clock and the listener volume both at
// 0. The second call guards against a hook that merely toggles, which would resume the game here.
TEST(DesktopHooks, LosingTheFocusInTheCityPausesItOnce) {
  GameFixture fx({}, "GamePlay");
  fx.start();
  fx.seconds(2.5);
  const DesktopHooks hooks = desktop_hooks();
  ASSERT_TRUE(hooks.focus_lost);
  canvas_handler& play = *canvas_handler::instance;
  ASSERT_FALSE(play.Pause_Panel->active_self());

  hooks.focus_lost(fx.engine());
  EXPECT_TRUE(play.Pause_Panel->active_self());
  EXPECT_EQ(fx.engine().time().time_scale(), 0);
  EXPECT_EQ(fx.engine().audio().listener_volume(), 0);

  hooks.focus_lost(fx.engine());  // already paused: it stays so
  fx.frames(1);
  EXPECT_TRUE(play.Pause_Panel->active_self());
  EXPECT_EQ(fx.engine().time().time_scale(), 0);
}

// The mission panel is already open when the focus goes, so it has to stay the only one of the two
// showing.
TEST(DesktopHooks, LosingTheFocusPutsNoPausePanelOverAnother) {
  GameFixture fx({}, "GamePlay");
  fx.start();
  fx.seconds(2.5);
  canvas_handler& play = *canvas_handler::instance;
  play.Mission_Assign_panel(1);
  desktop_hooks().focus_lost(fx.engine());
  fx.frames(1);
  EXPECT_FALSE(play.Pause_Panel->active_self());
  EXPECT_TRUE(play.mission_Assign_panel->active_self());
}

TEST(DesktopHooks, LosingTheFocusInTheGarageChangesNothing) {
  GameFixture fx;
  fx.start();
  fx.seconds(1);
  ASSERT_EQ(fx.engine().scene_name(), "Garage");
  // The menu may be missing, so its state is read through a null check both before and after the
  // hook, and the two answers are compared.
  GameObject* menu = fx.engine().find("MainMenu_Panel");
  const bool menu_shown = menu && menu->active_self();
  desktop_hooks().focus_lost(fx.engine());
  fx.frames(1);
  EXPECT_EQ(fx.engine().time().time_scale(), 1);
  EXPECT_EQ(fx.engine().audio().listener_volume(), 1);
  EXPECT_EQ(fx.engine().scene_name(), "Garage");
  EXPECT_EQ(menu && menu->active_self(), menu_shown);
}

// What the window slows down for and hides the cursor for, through the city's panels.
TEST(DesktopHooks, StillOnAPauseOrQuitPanelAndDrivingOnlyWithNoPanel) {
  GameFixture fx({}, "GamePlay");
  fx.start();
  const DesktopHooks hooks = desktop_hooks();
  ASSERT_TRUE(hooks.still && hooks.driving);
  fx.seconds(2.5);  // past the loading cover
  canvas_handler& play = *canvas_handler::instance;
  EXPECT_FALSE(hooks.still(fx.engine()));
  EXPECT_TRUE(hooks.driving(fx.engine()));

  // The same call opens the pause panel and closes it again, so the hooks are checked on the way
  // in and on the way back.
  play.Pause_Resume();
  fx.frames(1);
  EXPECT_TRUE(hooks.still(fx.engine()));
  EXPECT_FALSE(hooks.driving(fx.engine()));
  play.Pause_Resume();
  fx.frames(1);
  EXPECT_FALSE(hooks.still(fx.engine()));
  EXPECT_TRUE(hooks.driving(fx.engine()));

  play.Quit();  // the quit question
  fx.frames(1);
  EXPECT_EQ(play.state().overlay, PlayOverlay::quit_asked);
  EXPECT_TRUE(hooks.still(fx.engine()));
  EXPECT_FALSE(hooks.driving(fx.engine()));
}

// The two hooks are not opposites: an open panel is enough to end driving, but still stays false
// while the clock runs.
TEST(DesktopHooks, AMissionPanelOverARunningClockIsNeitherStillNorDriven) {
  GameFixture fx({}, "GamePlay");
  fx.start();
  fx.seconds(2.5);
  const DesktopHooks hooks = desktop_hooks();
  canvas_handler::instance->Mission_Assign_panel(1);
  fx.frames(1);
  EXPECT_FALSE(hooks.still(fx.engine()));
  EXPECT_FALSE(hooks.driving(fx.engine()));
}

TEST(DesktopHooks, TheGarageIsNeitherStillNorDriven) {
  GameFixture fx;
  fx.start();
  fx.seconds(1);
  const DesktopHooks hooks = desktop_hooks();
  EXPECT_FALSE(hooks.still(fx.engine()));
  EXPECT_FALSE(hooks.driving(fx.engine()));
}

}  // namespace
}  // namespace dravoline::test

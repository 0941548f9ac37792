// The drift tracks: the zone opens the track panel, the start moves the car onto the track with
// its music, and the exit button brings it back behind the black cover.

#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/ui/Text.h"
#include "support/MissionFixture.h"

namespace dravoline {
namespace {

using test::MissionFixture;

TEST(TrackFlow, EnteringATrackDrivingItAndLeavingIt) {
  MissionFixture fx;
  canvas_handler& play = fx.play();
  GameObject& groups = *play.mission_Assign_panel->child(0);
  // The zone stops the engine at once, but its panel opens only after 2 s in the zone, so each
  // wait here runs slightly past its delay.
  fx.put_car(fx.engine().find("2")->position());
  EXPECT_FALSE(fx.car().engine_running);
  fx.seconds(2.05);
  EXPECT_TRUE(play.mission_Assign_panel->active_self());
  EXPECT_EQ(play.mission_no_text->text, "2");
  // The -1 is the fallback for a missing key, so reading 1 proves that this entry wrote it.
  EXPECT_EQ(fx.pref("TrackNo 2", -1), 1);
  EXPECT_FALSE(groups.child(1)->active_self());
  // The panel opens on its wait group, child 0, and swaps to the start group, child 1, 5 s later,
  // about 7 s after the car entered the zone.
  fx.seconds(5);
  EXPECT_TRUE(groups.child(1)->active_self());
  EXPECT_FALSE(groups.child(0)->active_self());
  EXPECT_TRUE(play.track_start_controls->active_self());
  EXPECT_FALSE(play.mission_start_controls->active_self());

  play.Go_track();
  // The point arrays count from zero while tracks count from one, so track 2 uses element 1.
  const GameObject& entry = *play.trackStartPoint[1];
  EXPECT_LT(glm::length(play.Player->position() - entry.position()), 0.5f);
  EXPECT_TRUE(play.ExittrackBtn->active_self());
  // The car moves within Go_track itself; the panel closes and the music changes over only 2 s
  // later.
  fx.seconds(2.05);
  EXPECT_FALSE(play.mission_Assign_panel->active_self());
  EXPECT_TRUE(entry.get_component<AudioSource>()->enabled());
  EXPECT_FALSE(play.Music->enabled());

  play.Exit_track();
  EXPECT_TRUE(play.blackScreen->active_self());
  EXPECT_FALSE(play.ExittrackBtn->active_self());
  // Leaving takes two steps: the car moves after 1.5 s, still covered, and the cover lifts 1 s
  // after that.
  fx.seconds(1.55);
  const GameObject& exit = *play.trackExitPoint[1];
  EXPECT_LT(glm::length(play.Player->position() - exit.position()), 0.5f);
  EXPECT_TRUE(play.blackScreen->active_self());
  fx.seconds(1.05);
  EXPECT_FALSE(play.blackScreen->active_self());
  EXPECT_FALSE(entry.get_component<AudioSource>()->enabled());
  EXPECT_TRUE(play.Music->enabled());

  // The second entry finds the key written and writes nothing new.
  fx.engine().prefs().set_int("TrackNo 2", 1);
  fx.put_car(fx.engine().find("2")->position());
  fx.seconds(7.1);
  EXPECT_TRUE(groups.child(1)->active_self());
}

TEST(TrackFlow, ATrackPanelsDelayedStartNeverTurnsUpOnAMissionPanel) {
  MissionFixture fx;
  canvas_handler& play = fx.play();
  play.EnterTrack(1);
  // With 2 of the 5 s spent, a start call left over from this panel would fall due 3 s into the
  // mission panel, inside the 4 s waited below.
  fx.seconds(2);
  // No mission panel opens over the track panel.
  play.Mission_Assign_panel(1);
  EXPECT_EQ(play.panel_title->text, "Drift track");
  play.AbortTrack();
  play.Mission_Assign_panel(1);
  EXPECT_EQ(play.panel_title->text, "Mission");
  fx.seconds(4);  // past the track panel's 5 s, short of the mission panel's 6
  EXPECT_FALSE(play.mission_Assign_panel->child(0)->child(1)->active_self());
  EXPECT_TRUE(play.mission_Assign_panel->child(0)->child(0)->active_self());
}

TEST(TrackFlow, ATrackNumberOutsideOneToThreeCannotBeStarted) {
  MissionFixture fx;
  canvas_handler& play = fx.play();
  const Vec3 before = play.Player->position();
  play.EnterTrack(0);
  // Waiting out the 5 s means Go_track is refused for the track number, not for coming too early.
  fx.seconds(5.1);
  play.Go_track();
  EXPECT_FALSE(play.mission_Assign_panel->active_self());
  EXPECT_FALSE(play.ExittrackBtn->active_self());
  EXPECT_LT(glm::length(play.Player->position() - before), 1);
}

TEST(TrackFlow, APauseRespawnOffATrackEndsTheTracksState) {
  MissionFixture fx;
  canvas_handler& play = fx.play();
  play.EnterTrack(3);
  fx.seconds(5.1);
  play.Go_track();
  // Past the 2 s changeover the track's music is on, so the checks below can tell whether the
  // respawn turned it off without Exit_track.
  fx.seconds(2.1);
  ASSERT_TRUE(play.ExittrackBtn->active_self());
  play.Pause_Resume();
  play.respawn_for_Pause();
  fx.seconds(2.6);
  EXPECT_FALSE(play.ExittrackBtn->active_self());
  EXPECT_FALSE(play.trackStartPoint[2]->get_component<AudioSource>()->enabled());
  EXPECT_TRUE(play.Music->enabled());
}

TEST(TrackFlow, ATrackZoneWaitsWhileAMissionRuns) {
  MissionFixture fx;
  fx.start_mission(1);
  fx.put_car(fx.engine().find("1")->position());
  // Longer than the 2 s a free zone needs; the unwritten key below shows that the entry never
  // began.
  fx.seconds(2.5);
  EXPECT_FALSE(fx.play().mission_Assign_panel->active_self());
  EXPECT_EQ(fx.pref("TrackNo 1", -1), -1);
}

}  // namespace
}  // namespace dravoline

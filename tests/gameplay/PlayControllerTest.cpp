// The play controller: where the car appears, the back key, pause, sound and quality.

#include <gtest/gtest.h>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Camera.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/CarController.h"
#include "support/PlayFixture.h"

namespace dravoline {
namespace {

using test::PlayFixture;

TEST(PlayController, TheCarAppearsBesideTheLastMissionsZoneFacingIt) {
  struct Case {
    int stored;  // -1: no key
    Vec3 offset;
  };
  // An absent key counts as mission 0. The offset depends on the mission, so the car is set down
  // on a different side of different zones, always two units up.
  const Case cases[] = {{-1, {10, 2, 0}}, {0, {10, 2, 0}}, {1, {-10, 2, 0}}, {2, {-10, 2, 0}},
                        {3, {0, 2, -10}}, {4, {0, 2, 10}}, {5, {10, 2, 0}},  {9, {0, 2, 10}}};
  for (const Case& c : cases) {
    std::vector<std::pair<std::string, int>> prefs;
    if (c.stored >= 0) prefs.push_back({"LastMissionplayed", c.stored});
    PlayFixture fx(prefs);
    const int zone_no = c.stored < 0 ? 0 : c.stored;
    const Vec3 zone = fx.play().M_Assign_obj[static_cast<std::size_t>(zone_no)]->position();
    GameObject& car = *fx.play().Player;
    // Measured before the test steps any frame, since the car would start to fall from its two
    // units of height.
    const Vec3 d = car.position() - zone - c.offset;
    EXPECT_LT(glm::length(d), 1e-3f) << "mission " << c.stored;
    // The direction includes the drop to the zone. From an offset of (10, 2, 0) a level car would
    // only reach 10 / 10.2, about 0.98, so the car has to be pitched down towards the zone to
    // pass.
    EXPECT_GT(glm::dot(car.forward(), glm::normalize(zone - car.position())), 0.9999f)
        << "mission " << c.stored;
    EXPECT_EQ(fx.engine().time().time_scale(), 1);
  }
}

TEST(PlayController, TheBackKeyWaitsForTheLoadingCoverAndResumesFromPause) {
  PlayFixture fx;
  fx.frames(1);
  // The loading cover is still up in these first frames, and the key must do nothing at all rather
  // than be kept for later.
  fx.engine().input().press_key("escape");
  fx.frames(1);
  EXPECT_FALSE(fx.play().Quit_Panel->active_self());
  EXPECT_EQ(fx.engine().time().time_scale(), 1);
  fx.seconds(2);
  EXPECT_FALSE(fx.play().StartDummyLoading->active_self());
  fx.engine().input().press_key("escape");
  // Frames still run while the time scale is 0, which is what lets the next key press close the
  // panel again.
  fx.frames(1);
  EXPECT_TRUE(fx.play().Quit_Panel->active_self());
  EXPECT_EQ(fx.engine().time().time_scale(), 0);
  EXPECT_FALSE(fx.play().minimap->active_self());
  // The quit panel stops the clock but not the sound.
  EXPECT_EQ(fx.engine().audio().listener_volume(), 1);
  fx.engine().input().press_key("escape");
  fx.frames(1);
  EXPECT_FALSE(fx.play().Quit_Panel->active_self());
  EXPECT_TRUE(fx.play().minimap->active_self());

  fx.play().Pause_Resume();
  EXPECT_TRUE(fx.play().Pause_Panel->active_self());
  // The same key that opens the quit panel in free play has to resume here, without the quit panel
  // coming up over the pause.
  fx.engine().input().press_key("escape");
  fx.frames(1);
  EXPECT_FALSE(fx.play().Pause_Panel->active_self());
  EXPECT_TRUE(fx.play().GamePlay->active_self());
  EXPECT_EQ(fx.engine().time().time_scale(), 1);
}

TEST(PlayController, PanelsThatOwnTheScreenSwallowTheBackKey) {
  struct Case {
    const char* what;
    // Plain function pointers are enough because the lambdas below capture nothing.
    void (*open)(PlayFixture&);
  };
  const Case cases[] = {
      {"mission panel", [](PlayFixture& fx) { fx.play().Mission_Assign_panel(1); }},
      {"failure panel",
       [](PlayFixture& fx) {
         // The result functions need a mission in progress: one reported after a mission has ended
         // changes nothing, and no panel would own the screen.
         fx.begin_mission(1);
         fx.play().Mission_Failed_Fn();
       }},
      {"completion panel",
       [](PlayFixture& fx) {
         fx.begin_mission(1);
         fx.play().Mission_Completed_Fn(2);
       }},
      {"out of fuel", [](PlayFixture& fx) { fx.play().fuel_ran_out(); }},
      {"ad break", [](PlayFixture& fx) { fx.play().set_ad_break(true); }},
  };
  for (const Case& c : cases) {
    PlayFixture fx;
    // The loading cover must be gone first. It swallows the key too, so without this wait each
    // case would pass whatever its panel did.
    fx.seconds(2.2);
    c.open(fx);
    fx.engine().input().press_key("escape");
    fx.frames(1);
    EXPECT_FALSE(fx.play().Quit_Panel->active_self()) << c.what;
    EXPECT_FALSE(fx.play().Pause_Panel->active_self()) << c.what;
  }
}

TEST(PlayController, PauseMutesAndResumeRestoresTheStoredSoundSetting) {
  // An absent setting means full volume, and a stored 7 also gives 1 rather than 7. The stored 0
  // shows that resuming reads the setting and does not simply turn the sound back on.
  for (auto [stored, after] : {std::pair{-1, 1.0f}, std::pair{0, 0.0f}, std::pair{7, 1.0f}}) {
    std::vector<std::pair<std::string, int>> prefs;
    if (stored >= 0) prefs.push_back({"AudioVolume", stored});
    PlayFixture fx(prefs);
    fx.seconds(2.5);
    EXPECT_EQ(fx.engine().audio().listener_volume(), after) << stored;
    fx.play().Pause_Resume();
    EXPECT_EQ(fx.engine().audio().listener_volume(), 0) << stored;
    EXPECT_EQ(fx.engine().time().time_scale(), 0);
    EXPECT_FALSE(fx.play().minimap->active_self());
    fx.play().Pause_Resume();
    EXPECT_EQ(fx.engine().audio().listener_volume(), after) << stored;
  }
}

TEST(PlayController, PauseDuringAMissionLeavesTheMinimapHidden) {
  PlayFixture fx;
  fx.seconds(2.5);
  // In free roam closing either panel brings the minimap back. During a mission it was hidden
  // already, and has to stay so.
  fx.begin_mission(1);
  fx.play().Pause_Resume();
  fx.play().Pause_Resume();
  EXPECT_FALSE(fx.play().minimap->active_self());
  // Quit works as a toggle like Pause_Resume: the first call opens its panel, the second closes
  // it.
  fx.play().Quit();
  fx.play().Quit();
  EXPECT_FALSE(fx.play().minimap->active_self());
}

TEST(PlayController, TheQualityButtonTogglesTheRenderingPathAndItsLabel) {
  struct Case {
    const char* stored;  // null: no key
    const char* written;
    RenderingPath path;
    Vec4 color;
  };
  // Only a stored "Low" switches to "High". Everything else, an absent key and an unknown word
  // included, is treated as high and goes to "Low".
  const Case cases[] = {{"Low", "High", RenderingPath::forward, {1, 0, 0, 1}},
                        {"High", "Low", RenderingPath::vertex_lit, {0, 1, 0, 1}},
                        {nullptr, "Low", RenderingPath::vertex_lit, {0, 1, 0, 1}},
                        {"Medium", "Low", RenderingPath::vertex_lit, {0, 1, 0, 1}}};
  for (const Case& c : cases) {
    PlayFixture fx;
    // Stored before the first frame, so that the scene starts with the setting in place.
    if (c.stored) fx.engine().prefs().set_string("Quality", c.stored);
    fx.frames(1);
    fx.play().Check_Camera();
    // The "?" default tells a missing key from a written one: the button must store its choice as
    // well as show it.
    EXPECT_EQ(fx.engine().prefs().get_string("Quality", "?"), c.written);
    EXPECT_EQ(fx.play().camera_status->text, c.written);
    EXPECT_EQ(fx.play().camera_status->color, c.color);
    Camera* cam = fx.engine().find_with_tag("MainCamera")->get_component<Camera>();
    EXPECT_EQ(cam->rendering_path, c.path) << (c.stored ? c.stored : "absent");
  }
}

TEST(PlayController, TheHudShowsTheSpeedWithTwoDigitsAndTheGarageTotal) {
  PlayFixture fx;
  fx.frames(1);
  EXPECT_EQ(fx.play().speed_text->text, "00");
  // The play scene reads an absent total as the garage does: 100.
  EXPECT_EQ(fx.play().Total_Drift_forall->text, "100");
}

}  // namespace
}  // namespace dravoline

namespace dravoline {
namespace {

TEST(PlayController, TuningHigherAndLowerShowTheRideHeightAndMoveTheBody) {
  test::PlayFixture fx;
  // Gives the car time to settle on its springs, so that the height taken next is its resting
  // height.
  fx.seconds(3);
  GameObject& car = *fx.play().Player;
  const float rest_y = car.position().y;
  auto& tune = fx.find("CustomizationPanel");
  Text& height = *fx.find("customization_panel/ride_height").get_component<Text>();
  tune.call("open");
  EXPECT_EQ(height.text, "Ride height 0 cm");
  tune.call("raise_suspension");
  tune.call("raise_suspension");
  // Two presses make 10 cm, so one is worth 5.
  EXPECT_EQ(height.text, "Ride height +10 cm");
  // The label changes at once but the body rises through the physics. The check asks for 7 of the
  // 10 cm, leaving room for the springs.
  fx.seconds(2);
  EXPECT_GT(car.position().y, rest_y + 0.07f) << "the body stands higher";
  // Six steps of 5 cm from +10 would end at -20. The height stops at -10 after four, and the last
  // two presses change nothing.
  for (int i = 0; i < 6; ++i) tune.call("lower_suspension");
  EXPECT_EQ(height.text, "Ride height -10 cm");  // the lowest it goes
  tune.call("close");
}

}  // namespace
}  // namespace dravoline

namespace dravoline {
namespace {

TEST(PlayController, TheFreeCameraFliesOnTheKeysWhileTheCarStaysHeld) {
  test::PlayFixture fx;
  fx.seconds(3);
  CarController& car = *fx.play().player_controller();
  GameObject& fly = fx.find("FlyCam");
  fx.find("camera_rig").call("Toggle");
  // An assertion, because with the fly camera off the same key would drive the car and the checks
  // below would mean nothing.
  ASSERT_TRUE(fly.active_self());
  const Vec3 car_at = car.object().position();
  const Vec3 cam_at = fly.position();
  // The axis stays at 1 until it is set again. It moves the camera now and, after the second
  // toggle, the car, without another key press.
  fx.engine().input().set_axis("Vertical", 1);
  fx.seconds(2);
  EXPECT_LT(car.speed_kmh(), 1.0f) << "W flies the camera, not the car";
  // A little movement is allowed, as the car is still a body in the physics.
  EXPECT_LT(glm::length(car.object().position() - car_at), 0.3f);
  const float flown = glm::length(fly.position() - cam_at);
  EXPECT_GT(flown, 15.0f);
  // Between 15 and 30 units in two seconds is an average of 7.5 to 15 a second.
  EXPECT_LT(flown, 30.0f) << "a sane pace, not out of the city";
  fx.find("camera_rig").call("Toggle");
  fx.seconds(2);
  // The held axis reaches the car again once the camera is put away, so the hold ends with the
  // free camera.
  EXPECT_GT(car.speed_kmh(), 5.0f) << "back at the wheel";
  fx.engine().input().set_axis("Vertical", 0);
}

}  // namespace
}  // namespace dravoline

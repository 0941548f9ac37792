// The mission kinds beyond the destination: the checkpoint course, the chase boxes, the gifts,
// and the catch and follow rules of the distance missions.

#include <gtest/gtest.h>

#include "missions/Balls_creatrot.h"
#include "missions/Distance_calculator.h"
#include "missions/Handle_checkPoint.h"
#include "missions/M3_manager.h"
#include "missions/cash.h"
#include "missions/checkPoint_course.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/AiDriver.h"
#include "platform/vehicle/VehicleSettings.h"
#include "support/FakeMissionHost.h"
#include "support/MissionFixture.h"

namespace dravoline {
namespace {

using test::MissionFixture;
using test::text_of;

// Drives the checkpoints in list order and reads the counter after each, so a checkpoint that
// counted twice or not at all shows up at the very step where it happened.
TEST(CheckpointCourse, CountsEachCheckpointOnceAndWinsAtTheThirteenth) {
  MissionFixture fx;
  fx.start_mission(0);
  canvas_handler& play = fx.play();
  auto& course = *fx.environment(0).get_component<Handle_checkPoint>();
  ASSERT_EQ(course.CheckPoints.size(), 13u);
  EXPECT_EQ(text_of(play.MAxDistanceTextObj, 0), "00");
  EXPECT_EQ(text_of(play.MAxDistanceTextObj, 1), "CheckPoint: ");
  EXPECT_TRUE(play.Arrow->active_self());
  const char* reads[] = {"01", "02", "03", "04", "05", "06", "07",
                         "08", "09", "10", "11", "12", "13"};
  for (int k = 0; k < 13; ++k) {
    // The two-digit readings in reads[] run one ahead of the index: checkpoint 0 must show 01, and
    // checkpoint 12 must show 13, the winning count.
    GameObject& cp = *course.CheckPoints[static_cast<std::size_t>(k)];
    fx.put_car(cp.position());
    EXPECT_FALSE(cp.active_self()) << k;
    EXPECT_EQ(text_of(play.MAxDistanceTextObj, 0), reads[k]);
    if (k == 0) {
      // Through the same place again: it is gone, so it counts once.
      fx.put_car(cp.position() + Vec3{0, 0, 30});
      fx.put_car(cp.position());
      EXPECT_EQ(text_of(play.MAxDistanceTextObj, 0), "01");
    }
  }
  // Won at the crossing: the clock stops now, the result comes 2 s later.
  EXPECT_TRUE(canvas_handler::Mission_Completed_bool);
  EXPECT_FALSE(fx.car().engine_running);
  // The two waits straddle the 2 s delay: at 1.9 s the panel must still be hidden, and at 2.1 s it
  // must be up.
  fx.seconds(1.9);
  EXPECT_FALSE(play.M_complete_Panel->active_self());
  fx.seconds(0.2);
  EXPECT_TRUE(play.M_complete_Panel->active_self());
  // Stars are saved under the mission index plus one, so mission 0 writes StarM1. The fallback of
  // -1 makes a missing entry differ from every valid rating.
  EXPECT_EQ(fx.pref("StarM1", -1), 3);

  // The next run finds every checkpoint back and the count at zero.
  play.Continue();
  fx.seconds(3);
  fx.start_mission(0);
  for (GameObject* cp : course.CheckPoints) EXPECT_TRUE(cp->active_self());
  // The count is a static, so it outlives the finished run. Starting the mission has to clear it,
  // or the second run would begin at 13.
  EXPECT_EQ(checkPoint_course::checkPointCrossed, 0);
}

// The pairs sit on both sides of each bound: 21 gives three stars but 20 gives two, and 11 gives
// two but 10 gives one. Zero seconds left still earns one star.
TEST(CheckpointCourse, StarsFollowTheSecondsLeftAtTheThirteenth) {
  const std::pair<int, int> cases[] = {{25, 3}, {21, 3}, {20, 2}, {15, 2},
                                       {11, 2}, {10, 1}, {0, 1}};
  for (auto [left, stars] : cases) EXPECT_EQ(Handle_checkPoint::stars_for(left), stars) << left;
}

TEST(ChaseBoxes, OneBoxAtATimeInsideTheAreaAndTheFifteenthWins) {
  MissionFixture fx;
  fx.start_mission(9);
  canvas_handler& play = fx.play();
  GameObject& env = fx.environment(9);
  EXPECT_EQ(text_of(play.MAxDistanceTextObj, 1), "Chase Box: ");
  EXPECT_EQ(text_of(play.MAxDistanceTextObj, 0), "0");
  for (int k = 0; k < 15; ++k) {
    std::vector<cash*> boxes;
    env.get_components_in_children(boxes, false);
    // An assertion rather than an expectation, because boxes[0] is read next and an empty list
    // would be indexed out of range.
    ASSERT_EQ(boxes.size(), 1u) << k;
    GameObject& box = boxes[0]->object();
    // The area limits are relative to the box's parent, so the local position is checked against
    // them, while the car is put at the world position.
    const Vec3 local = box.local_position();
    EXPECT_GE(local.x, Balls_creatrot::kMinX);
    EXPECT_LE(local.x, Balls_creatrot::kMaxX);
    EXPECT_GE(local.z, Balls_creatrot::kMinZ);
    EXPECT_LE(local.z, Balls_creatrot::kMaxZ);
    EXPECT_FLOAT_EQ(local.y, Balls_creatrot::kHeight);
    fx.put_car(box.position());
    fx.frames(1);
    // The count reads 14 once the 15th box is down, and stays there when it is taken.
    EXPECT_EQ(text_of(play.MAxDistanceTextObj, 0), std::to_string(std::min(k + 1, 14))) << k;
  }
  EXPECT_TRUE(canvas_handler::Mission_Completed_bool);
  // The result comes sooner here than on the checkpoint course: it must be up 1.1 s after the last
  // box.
  fx.seconds(1.1);
  EXPECT_TRUE(play.M_complete_Panel->active_self());
  EXPECT_EQ(fx.pref("StarM10", -1), 3);
}

// The run fails with its first box still standing. Exactly one box after the restart means the old
// one went and a new one came; a leftover would make it two.
TEST(ChaseBoxes, ABoxLeftFromAFailedRunIsGoneWhenTheMissionStartsAgain) {
  MissionFixture fx;
  fx.start_mission(9);
  fx.play().Mission_Failed_Fn();
  fx.play().Continue();
  fx.seconds(3);
  fx.start_mission(9);
  std::vector<cash*> boxes;
  fx.environment(9).get_components_in_children(boxes, false);
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_EQ(Balls_creatrot::checkPoint_counter, 0);
}

TEST(GiftMission, TenGiftsWinInFunHandlingAndTheModeComesBack) {
  MissionFixture fx;
  // The mode is read before the mission starts, so the last check compares with the player's own
  // setting and not with a fixed value.
  const int before = VehicleSettings::of(fx.engine()).handling_mode();
  fx.start_mission(5);
  canvas_handler& play = fx.play();
  EXPECT_EQ(VehicleSettings::of(fx.engine()).handling_mode(), VehicleSettings::fun);
  EXPECT_EQ(text_of(play.MAxDistanceTextObj, 1), "Gift : ");
  for (int k = 0; k < 10; ++k) {
    GameObject* g = fx.environment(5).find_child("gift" + std::to_string(k));
    ASSERT_NE(g, nullptr);
    fx.put_car(g->position());
    EXPECT_EQ(text_of(play.MAxDistanceTextObj, 0), std::to_string(k + 1));
    // The win flag must stay false through the ninth gift (k = 8) and turn true at the tenth (k =
    // 9), in the same step as the count.
    EXPECT_EQ(canvas_handler::Mission_Completed_bool, k == 9) << k;
  }
  fx.seconds(1.1);
  EXPECT_TRUE(play.M_complete_Panel->active_self());
  play.Continue();
  fx.seconds(3);
  EXPECT_EQ(VehicleSettings::of(fx.engine()).handling_mode(), before);
}

TEST(GiftMission, TheCountStartsAtZeroWhateverTheDisplayShowedBefore) {
  // Left by the course's last run, and by the gift mission's own last run.
  for (const char* before : {"13", "4"}) {
    test::FakeMissionScene scene;
    GameObject* progress = scene.host.progress_display();
    progress->child(0)->get_component<Text>()->text = before;
    auto& gifts = scene.hosted<M3_manager>("M 6 Environment");
    gifts.object().set_active(true);
    EXPECT_TRUE(progress->active_self());
    EXPECT_EQ(test::FakeMissionHost::line(progress, 0), "0") << before;
    EXPECT_EQ(test::FakeMissionHost::line(progress, 1), "Gift : ");
    gifts.Gift_counter();
    EXPECT_EQ(test::FakeMissionHost::line(progress, 0), "1");
  }
}

// The distance rules on two plain markers at exact distances, as if they were the cars.
struct Measured {
  // Declared first because the two markers below are created from its engine: members are
  // initialised in declaration order and destroyed in reverse, so the engine also outlives the
  // references.
  MissionFixture fx;
  GameObject& player = fx.engine().create("player_marker");
  GameObject& rival = fx.engine().create("rival_marker");
  Distance_calculator* d = nullptr;

  explicit Measured(int variant, float gap) {
    fx.begin_mission(variant == 4 ? 3 : 2);  // the follow, else the catch
    // Built as the scene's builder builds it: the host handed over before it comes on.
    GameObject& o = fx.engine().create("measure");
    o.set_active(false);
    d = &o.add_component<Distance_calculator>();
    d->Mission_no = variant;
    d->opponent = &rival;
    d->host = &fx.play();
    o.set_active(true);
    fx.frames(1);
    d->Player = &player;
    rival.set_position({gap, 0, 0});
    d->start_calculate = true;
  }
  float fill() { return fx.play().bar->get_component<Image>()->fill_amount(); }
};

TEST(DistanceMissions, TheCatchBarFillsInFiveHundredCloseFramesAndTheLimitsAreStrict) {
  {
    Measured m(2, 19);
    m.fx.frames(499);
    EXPECT_TRUE(canvas_handler::mission_continue);
    EXPECT_NEAR(m.fill(), 0.998f, 1e-4f);
    m.fx.frames(1);
    EXPECT_FALSE(canvas_handler::mission_continue);
    EXPECT_TRUE(m.fx.play().M_complete_Panel->active_self());
    EXPECT_FALSE(m.rival.active_self());
  }
  for (const float gap : {20.0f, 150.0f, 60.0f}) {
    Measured m(2, gap);
    m.fx.frames(600);
    EXPECT_TRUE(canvas_handler::mission_continue) << gap;
    EXPECT_EQ(m.fill(), 0) << gap;
  }
  {
    Measured m(2, 150.5f);
    m.fx.frames(1);
    EXPECT_TRUE(m.fx.play().M_failed_Panel->active_self());
    EXPECT_EQ(m.fx.play().fail_reason_text->text, "The suspect got away");
    EXPECT_FALSE(m.rival.active_self());
  }
}

// The catch rule on a bare engine: the player's marker close behind the rival's, the play
// controller a fake.
struct Catch : test::FakeMissionScene {
  GameObject& player = engine.create("player_marker");
  GameObject& rival = engine.create("rival_marker");
  Distance_calculator& d = hosted<Distance_calculator>("measure");

  Catch() {
    d.Mission_no = 2;
    d.opponent = &rival;
    host.car = &player;
    d.object().set_active(true);
    rival.set_position({10, 0, 0});
    d.start_calculate = true;
  }
  // Game seconds from the first close frame to the completion, at one frame length.
  double seconds_to_catch(double frame) {
    double t = 0;
    while (host.completions.empty() && t < 30) {
      engine.frame(frame);
      t += frame * engine.time().time_scale();
    }
    return t;
  }
};

TEST(DistanceMissions, TheCatchBarFillsByGameTimeAndNotWhilePaused) {
  struct Case {
    double frame;  // s of real time a frame
    double time_scale;
    float after_one_second;  // of real time
  };
  const Case cases[] = {
      {1.0 / 60, 1, 0.12f},   {1.0 / 30, 1, 0.12f}, {1.0 / 144, 1, 0.12f},
      {1.0 / 60, 0.5, 0.06f}, {1.0 / 60, 0, 0},
  };
  for (const Case& c : cases) {
    Catch k;
    k.engine.time().set_time_scale(c.time_scale);
    k.frames(static_cast<int>(std::lround(1 / c.frame)), c.frame);
    EXPECT_NEAR(k.host.bar_fill(), c.after_one_second, 0.003f)
        << "at " << 1 / c.frame << " frames a second, time scale " << c.time_scale;
  }
  // A whole catch is the design's 500 frames of 60 Hz, at 30 frames a second as well.
  for (const double frame : {1.0 / 60, 1.0 / 30}) {
    Catch k;
    EXPECT_NEAR(k.seconds_to_catch(frame), 500.0 / 60, frame + 1e-6) << 1 / frame;
    EXPECT_EQ(k.host.completions.size(), 1u);
  }
  // Under the pause panel a catch neither fills nor pays out.
  Catch k;
  k.engine.time().set_time_scale(0);
  k.frames(1200);
  EXPECT_EQ(k.host.bar_fill(), 0);
  EXPECT_TRUE(k.host.completions.empty());
  EXPECT_TRUE(k.host.cues.empty());
}

// The bounds are inclusive here, unlike those of the checkpoint course: 15 still gives three stars
// and 10 still gives two.
TEST(DistanceMissions, CatchStarsFollowTheSecondsLeft) {
  const std::pair<int, int> cases[] = {{16, 3}, {15, 3}, {14, 2}, {12, 2}, {10, 2}, {9, 1}};
  for (auto [left, stars] : cases) EXPECT_EQ(Distance_calculator::catch_stars(left), stars) << left;
}

TEST(DistanceMissions, FollowingFailsJustOverFiftyAndShowsTheLargestGap) {
  {
    Measured m(4, 50);
    m.fx.frames(60);
    EXPECT_TRUE(canvas_handler::mission_continue);
    EXPECT_EQ(text_of(m.fx.play().MAxDistanceTextObj, 0), "50");
    EXPECT_EQ(text_of(m.fx.play().MAxDistanceTextObj, 1), "Max Distance: ");
    EXPECT_EQ(text_of(m.fx.play().DistanceTextObj, 0), "50");
  }
  {
    Measured m(4, 50.5f);
    m.fx.frames(1);
    EXPECT_TRUE(m.fx.play().M_failed_Panel->active_self());
  }
  {
    // Won at the destination: the rule measures no more, however far the car then is.
    Measured m(4, 10);
    m.fx.play().mark_mission_won();
    m.rival.set_position({80, 0, 0});
    m.fx.frames(5);
    EXPECT_FALSE(m.fx.play().M_failed_Panel->active_self());
  }
}

TEST(DistanceMissions, TheRaceLetsTheRaceCarsGoInFunHandlingUntilItEnds) {
  MissionFixture fx;
  const int before = VehicleSettings::of(fx.engine()).handling_mode();
  // The race cars' controllers must be enabled by the start and disabled again after the failure,
  // and the handling mode must follow the same path.
  fx.start_mission(4);
  for (GameObject* rc : fx.play().RaceCar) {
    EXPECT_TRUE(rc->active_self());
    EXPECT_TRUE(rc->get_component<CarController>()->enabled());
  }
  EXPECT_EQ(VehicleSettings::of(fx.engine()).handling_mode(), VehicleSettings::fun);
  fx.play().Mission_Failed_Fn();
  fx.play().Continue();
  fx.seconds(3);
  EXPECT_EQ(VehicleSettings::of(fx.engine()).handling_mode(), before);
  for (GameObject* rc : fx.play().RaceCar)
    EXPECT_FALSE(rc->get_component<CarController>()->enabled());
}

// How far a race car stands from its start slot, on the ground plan.
float from_slot(const GameObject& race_car) {
  const Vec3 d = race_car.position() - race_car.get_component<AiDriver>()->start_slot().position;
  return std::hypot(d.x, d.z);
}

TEST(DistanceMissions, EveryRaceStartsFromTheSlotsAndTheRaceCarsLeaveWhenItEnds) {
  enum class End { win, failure, water };
  for (const auto& [end, name] : {std::pair{End::win, "won"}, std::pair{End::failure, "failed"},
                                  std::pair{End::water, "in the water"}}) {
    SCOPED_TRACE(name);
    MissionFixture fx;
    canvas_handler& play = fx.play();
    fx.start_mission(4);
    for (GameObject* rc : play.RaceCar) EXPECT_LT(from_slot(*rc), 10) << rc->name();
    fx.seconds(12);
    for (GameObject* rc : play.RaceCar) EXPECT_GT(from_slot(*rc), 60) << "off round the ring";
    switch (end) {
      case End::win:
        play.Mission_Completed_Fn(2);
        break;
      case End::failure:
        play.Mission_Failed_Fn();
        break;
      case End::water:
        fx.put_car({0, -7, -300});
        break;
    }
    fx.frames(1);
    // Gone with the race, waiting in their slots for the next one.
    for (GameObject* rc : play.RaceCar) {
      EXPECT_FALSE(rc->active_self()) << rc->name();
      EXPECT_LT(from_slot(*rc), 0.5f) << rc->name();
    }
    play.Continue();
    fx.seconds(3);
    for (GameObject* rc : play.RaceCar) EXPECT_FALSE(rc->active_self()) << "none in the streets";
    fx.start_mission(4);
    for (GameObject* rc : play.RaceCar) {
      EXPECT_TRUE(rc->active_self()) << rc->name();
      EXPECT_LT(from_slot(*rc), 10) << rc->name() << " starts the second race from its slot";
    }
  }
}

TEST(DistanceMissions, TheCatchShowsItsGapAndItsBarButNoDriftPoints) {
  MissionFixture fx;
  fx.start_mission(2);
  canvas_handler& play = fx.play();
  EXPECT_TRUE(play.DistanceTextObj->active_self());
  EXPECT_TRUE(play.bar->active_self());
  EXPECT_FALSE(play.MAxDistanceTextObj->active_self()) << text_of(play.MAxDistanceTextObj, 1);
  EXPECT_FALSE(play.CalculateDriftForMissionBool);
}

TEST(DistanceMissions, TheCatchMissionPlaysFromItsZone) {
  MissionFixture fx;
  fx.start_mission(2);
  GameObject& rival = *fx.environment(2).find_child("opponent");
  EXPECT_TRUE(rival.active_self());
  auto* d =
      fx.environment(2).find_child("Distance_calculator")->get_component<Distance_calculator>();
  EXPECT_TRUE(d->start_calculate);
  // The player's car, never the opponent's own controller.
  EXPECT_EQ(d->Player, fx.play().Player);
  fx.seconds(3);
  // Nothing in the test moves the rival, so being more than 20 from the zone after three seconds
  // shows that it drives by itself.
  EXPECT_GT(glm::length(rival.position() - fx.zone(2).position()), 20) << "the suspect drives off";
}

}  // namespace
}  // namespace dravoline

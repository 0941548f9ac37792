// The mission components reach the play controller only through the host the play scene's
// builder hands them: made anywhere else, they have none and leave the game alone.

#include <gtest/gtest.h>

#include "missions/Balls_creatrot.h"
#include "missions/Distance_calculator.h"
#include "missions/Handle_checkPoint.h"
#include "missions/M3_manager.h"
#include "missions/Mission_handler.h"
#include "missions/Timer.h"
#include "missions/Water_behave.h"
#include "missions/fuel.h"
#include "missions/mission_assign.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"

namespace dravoline {
namespace {

// Builds the mission components by hand on a bare engine with no host set, then sets off what
// would normally wake them: a trigger entry, the clock's start, operations called by name and a
// run of frames. Getting to the end without a crash is half the test; the other half is that no
// sound was played, the clock kept its time and the measures switched themselves off.
TEST(MissionHost, ComponentsWithoutAHostDoNothingWhateverHappens) {
  Engine e;
  GameObject& car = e.create("car");
  car.set_tag("Player_collider");
  auto& collider = car.add_component<BoxCollider>();
  collider.is_trigger = true;

  GameObject& env = e.create("M 2 Environment");
  auto& zone = e.create("zone", &env).add_component<mission_assign>();
  auto& destination = e.create("Mission_handler", &env).add_component<Mission_handler>();
  auto& timer = e.create("Timer", &env).add_component<Timer>();
  // Short on purpose: the 600 frames below last 10 s, five times this countdown, so a 2 still
  // standing at the end shows that the clock never ticked.
  timer.CountDown = 2;
  auto& course = env.add_component<Handle_checkPoint>();
  auto& boxes = env.add_component<Balls_creatrot>();
  auto& gifts = env.add_component<M3_manager>();
  std::vector<Distance_calculator*> measures;
  for (int variant : {2, 4, 5}) {
    auto& d = e.create("measure", &env).add_component<Distance_calculator>();
    d.Mission_no = variant;
    d.opponent = &e.create("opponent", &env);
    d.Player = &car;
    // Switched on here so that the false expected at the end can only come from the component
    // itself.
    d.start_calculate = true;
    measures.push_back(&d);
  }
  auto& water = e.create("water").add_component<Water_behave>();
  auto& tank = e.create("fuel").add_component<fuel>();
  tank.count = 0;

  // The entries are delivered by direct calls, so no object has to be moved into another for the
  // physics to notice.
  for (Component* c : std::initializer_list<Component*>{&zone, &destination, &timer, &water})
    c->on_trigger_enter(collider);
  for (Distance_calculator* d : measures) d->on_trigger_enter(collider);
  timer.Time_Count();
  // The operations are named by strings, which the compiler cannot check, so each call must return
  // true; the name is printed when one does not.
  for (auto [c, op] : {std::pair<Component*, const char*>{&zone, "Active_Panel"},
                       {&destination, "m_Comp"},
                       {&destination, "M_Fail"},
                       {&course, "Counter"},
                       {&course, "MC"},
                       {&boxes, "Creat_checkpoint"},
                       {&boxes, "Later"},
                       {&gifts, "Gift_counter"},
                       {&gifts, "MC"},
                       {&tank, "OnClickFuelFill"},
                       {&water, "ReSpawn"}})
    EXPECT_TRUE(c->call(op)) << op;
  for (int k = 0; k < 600; ++k) e.frame(1.0 / 60);

  EXPECT_TRUE(e.audio().history().empty()) << "no cue without a play controller";
  EXPECT_EQ(timer.CountDown, 2) << "no mission to time";
  for (Distance_calculator* d : measures) EXPECT_FALSE(d->start_calculate);
}

}  // namespace
}  // namespace dravoline

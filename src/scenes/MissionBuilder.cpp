/*
 * Turns the mission records into objects and components inside a city that is already built.
 * build_missions first collects the target texts of all missions, then goes through the missions
 * once more, filling the controller's per-mission lists, numbering the start zones and adding to
 * each environment just the pieces its data asks for. The small builders above it each make one
 * kind of piece, and the controller is handed on as a MissionHost to the components that need it.
 * The splash and chase box templates are function statics, so the pointers given out stay good for
 * the whole run.
 */
#include "scenes/MissionBuilder.h"

#include <cmath>
#include <string>

#include "gameplay/canvas_handler.h"
#include "gameplay/trackActivation.h"
#include "missions/Balls_creatrot.h"
#include "missions/Distance_calculator.h"
#include "missions/Handle_checkPoint.h"
#include "missions/M3_manager.h"
#include "missions/Mission_handler.h"
#include "missions/Timer.h"
#include "missions/Water_behave.h"
#include "missions/cash.h"
#include "missions/checkPoint_course.h"
#include "missions/gift.h"
#include "missions/mission_assign.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/Template.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/AiDriver.h"
#include "platform/vehicle/CarController.h"
#include "progress/Tags.h"
#include "scenes/CarFactory.h"
#include "scenes/CarLights.h"
#include "scenes/CarTemplates.h"
#include "scenes/MeshParts.h"
#include "world/SplashEffect.h"

namespace dravoline {

namespace {

constexpr Vec4 kDestination{0.2f, 1.0f, 0.35f, 0.55f};
constexpr Vec4 kCheckpoint{0.2f, 0.75f, 1.0f, 1};
constexpr Vec4 kGift{0.85f, 0.15f, 0.2f, 1};
constexpr Vec4 kRibbon{1.0f, 0.85f, 0.3f, 1};
constexpr Vec4 kChaseBox{1.0f, 0.8f, 0.1f, 1};
constexpr Vec4 kSpray{0.85f, 0.93f, 1.0f, 0.8f};

// The caller has already checked that the mission has a timer, since m.timer is read here without
// a test. A timer is given the whole target list, not just its own mission's entry.
void build_timer(GameObject& env, const MissionData& m, const Vec3& begins,
                 const std::vector<Timer::Target>& targets, MissionHost& host) {
  GameObject& o = ground_trigger(env, "Timer", begins, m.timer->box_size);
  o.set_tag(progress::kTimerTag);
  auto& timer = o.add_component<Timer>();
  timer.CountDown = m.timer->allowance;
  timer.targets = targets;
  timer.host = &host;
}

// The destination: a pad with a tall beacon that can be seen over the roofs.
void build_destination(GameObject& env, const MissionData& m, MissionHost& host) {
  const MissionDestination& d = *m.destination;
  GameObject& o = ground_trigger(env, "Mission_handler", d.position, d.size);
  mesh_part(o, "pad", {0, 0.06f, 0}, MeshShape::cylinder, {d.size.x, 0.1f, d.size.z}, kDestination,
            0.9f);
  // The offset is half of the 40 height, so the column stands on the ground.
  mesh_part(o, "beacon", {0, 20, 0}, MeshShape::cylinder, {1.2f, 40, 1.2f}, kDestination, 1.0f);
  auto& handler = o.add_component<Mission_handler>();
  // The number 1 marks the stop-point form; it has no other meaning.
  handler.mission_no = d.stop_only ? 1 : 0;
  handler.TargtDriftAmount = static_cast<float>(m.target);
  handler.host = &host;
}

// A checkpoint: a gate across the street, turned to face the way to the next one.
void build_checkpoints(GameObject& env, const MissionData& m, MissionHost& host) {
  auto& course = env.add_component<Handle_checkPoint>();
  course.host = &host;
  for (std::size_t k = 0; k < m.checkpoints.size(); ++k) {
    const Vec3 at = m.checkpoints[k];
    // The last checkpoint has no successor, so its direction is taken from the one before it and
    // reversed below. With 13 checkpoints, k = 12 uses number 11, and the negated difference
    // points from 11 to 12, onward along the course. A course therefore needs at least two
    // checkpoints.
    const Vec3 next = m.checkpoints[k + 1 < m.checkpoints.size() ? k + 1 : k - 1];
    GameObject& cp = env.engine().create("CheckPoints" + std::to_string(k), &env);
    cp.set_tag(progress::kLookAtTargetTag);
    cp.set_position(at);
    Vec3 ahead = next - at;
    // Height differences are dropped so that a gate on a slope still stands upright.
    ahead.y = 0;
    if (k + 1 == m.checkpoints.size()) ahead = -ahead;
    // Two checkpoints at the same spot on the ground give no direction. Normalizing a zero vector
    // would yield NaN, so such a gate keeps its default rotation.
    if (glm::length(ahead) > 1e-3f) cp.set_rotation(look_rotation(glm::normalize(ahead)));
    auto& box = cp.add_component<BoxCollider>();
    box.is_trigger = true;
    // The trigger reaches 8 to either side, just short of the posts' inner faces at 8.5 - 0.3 =
    // 8.2, so it stays inside the gate. The centre at 3 puts the bottom of its 6 height on the
    // ground.
    box.size = {16, 6, 6};
    box.center = {0, 3, 0};
    mesh_part(cp, "post_l", {-8.5f, 2.5f, 0}, MeshShape::box, {0.6f, 5, 0.6f}, kCheckpoint, 0.8f);
    mesh_part(cp, "post_r", {8.5f, 2.5f, 0}, MeshShape::box, {0.6f, 5, 0.6f}, kCheckpoint, 0.8f);
    mesh_part(cp, "banner", {0, 5.2f, 0}, MeshShape::box, {17.6f, 0.8f, 0.3f}, kCheckpoint, 0.9f);
    cp.add_component<checkPoint_course>();
    // The list keeps the order of the data file, which is also the order the gates were turned
    // for.
    course.CheckPoints.push_back(&cp);
  }
}

void build_gifts(GameObject& env, const MissionData& m, MissionHost& host) {
  // Only the manager on the environment is given the host; the gifts get no pointer to it.
  env.add_component<M3_manager>().host = &host;
  for (std::size_t k = 0; k < m.gifts.size(); ++k) {
    GameObject& g = ground_trigger(env, "gift" + std::to_string(k), m.gifts[k], {6, 4, 6});
    g.set_tag(progress::kLookAtTargetTag);
    mesh_part(g, "parcel", {0, 0.8f, 0}, MeshShape::box, {1.4f, 1.4f, 1.4f}, kGift, 0.4f);
    mesh_part(g, "ribbon", {0, 0.8f, 0}, MeshShape::box, {1.5f, 1.5f, 0.3f}, kRibbon, 0.6f);
    g.add_component<gift>();
  }
}

// Where the car goes into the water: a burst of spray that rises and fades, removed at 0.5 s …
const Template& splash_burst() {
  // A static local is made once and keeps its address, which matters because the water holds a
  // pointer to it. The recipe captures nothing, so it can run at any later time.
  static const Template t{"splash", [](GameObject& o) {
                            o.set_tag(progress::kSplashTag);
                            for (int k = 0; k < 5; ++k) {
                              // 1.2566 radians is 72 degrees, a fifth of a turn, so the five blobs
                              // stand evenly on a circle of radius 1.2; k = 1 lands at about x
                              // 0.37, z 1.14.
                              const float a = static_cast<float>(k) * 1.2566f;
                              mesh_part(o, "spray" + std::to_string(k),
                                        {std::cos(a) * 1.2f, 1.5f, std::sin(a) * 1.2f},
                                        MeshShape::sphere, {1.2f, 2.2f, 1.2f}, kSpray, 0.3f);
                            }
                            o.add_component<SplashEffect>().life = 0.5;
                          }};
  return t;
}

// … and a ring of foam that spreads on the surface, removed at 1 s.
const Template& splash_ring() {
  static const Template t{
      "split", [](GameObject& o) {
        o.set_tag(progress::kSplashTag);
        mesh_part(o, "foam", {0, 0.1f, 0}, MeshShape::cylinder, {4, 0.1f, 4}, kSpray, 0.2f);
        auto& fx = o.add_component<SplashEffect>();
        fx.life = 1.0;
        fx.growth = 3;
      }};
  return t;
}

// The chase box that the mission copies, one at a time.
const Template& chase_box() {
  static const Template box{"chase_box", [](GameObject& o) {
                              o.set_tag(progress::kLookAtTargetTag);
                              add_mesh(o, MeshShape::box, {1.2f, 1.2f, 1.2f}, kChaseBox, 0.6f);
                              auto& t = o.add_component<BoxCollider>();
                              t.is_trigger = true;
                              // Larger than the box one sees: the trigger reaches 1.75 from the
                              // centre against the mesh's 0.6, so a near miss still touches it.
                              t.size = {3.5f, 3.5f, 3.5f};
                              o.add_component<cash>();
                            }};
  return box;
}

// The car to catch or follow: an opponent of the mission's own, waiting at the start of its
// route until the mission's trigger lets it go.
GameObject& build_opponent(GameObject& env, const MissionOpponent& o) {
  // The route must hold at least one point, because the first waypoint is used below without a
  // check.
  Engine& e = env.engine();
  GameObject& route = e.create("opponent_route", &env);
  std::vector<GameObject*> waypoints;
  for (std::size_t k = 0; k < o.route.size(); ++k) {
    GameObject& wp = e.create("waypoint" + std::to_string(k), &route);
    // Route points are flat, so their second coordinate becomes z and the height is 0.
    wp.set_position({o.route[k].x, 0, o.route[k].y});
    waypoints.push_back(&wp);
  }
  for (std::size_t k = 0; k < waypoints.size(); ++k) {
    // Each waypoint faces the next. On a looped route of three, the last one (k = 2) faces
    // waypoint 0. On a one-way route its next equals k, and it copies the rotation of the waypoint
    // before it, which this loop has already set. A route of one point keeps its default rotation.
    const std::size_t next = k + 1 < waypoints.size() ? k + 1 : (o.loop ? 0 : k);
    if (next != k)
      waypoints[k]->look_at(waypoints[next]->position());
    else if (k > 0)
      waypoints[k]->set_rotation(waypoints[k - 1]->rotation());
  }
  GameObject& car = e.create("opponent", &env);
  car.set_position(waypoints[0]->position() + Vec3{0, 0.3f, 0});
  car.set_rotation(waypoints[0]->rotation());
  build_car_model(car, o.look);
  add_car_lights(car, o.look);
  CarController& ctl = add_car_physics(car, o.look, false);
  ctl.set_enabled(false);  // waits until the mission's trigger lets it go
  auto& driver = car.add_component<AiDriver>();
  // The first waypoint is where it stands: it drives on from the second.
  driver.waypoints.assign(waypoints.begin() + 1, waypoints.end());
  // For a route A, B, C the driver gets B, C, A when it loops and B, C when it does not.
  if (o.loop) driver.waypoints.push_back(waypoints[0]);
  driver.loop = o.loop;
  driver.target_speed_kmh = o.speed_kmh;
  // A reset returns the car to the pose it was created in, 0.3 above the first waypoint. The
  // lambda keeps a raw pointer, so that waypoint has to exist as long as the driver can be reset.
  driver.on_reset = [start = waypoints[0]](AiDriver& d) {
    if (auto* body = d.object().get_component<Rigidbody>())
      body->teleport(start->position() + Vec3{0, 0.3f, 0}, start->rotation());
  };
  return car;
}

void build_distance(GameObject& env, const MissionData& m, const Vec3& begins, GameObject* opponent,
                    MissionHost& host) {
  GameObject& o = ground_trigger(env, "Distance_calculator", begins, m.distance->size);
  auto& d = o.add_component<Distance_calculator>();
  d.Mission_no = m.distance->variant;
  d.opponent = opponent;
  d.host = &host;
}

}  // namespace

void build_missions(const MissionSet& missions, const CityLayout&, const CityObjects& city,
                    canvas_handler& ctl) {
  // Every mission component reaches the play controller through its host.
  MissionHost& host = ctl;
  // Collected in a pass of its own, because a timer built in the next loop needs the entries of
  // later missions too.
  std::vector<Timer::Target> targets;
  for (std::size_t i = 0; i < missions.size(); ++i)
    targets.push_back({city.environments[i]->name(), std::to_string(missions[i].target),
                       missions[i].target_label});

  // Zones, environments and respawns are indexed by mission number, so each of these lists needs
  // an entry for every mission.
  for (std::size_t i = 0; i < missions.size(); ++i) {
    const MissionData& m = missions[i];
    const int n = static_cast<int>(i);
    ctl.spawn_side[i] = m.spawn_side;
    ctl.counts_drift[i] = m.counts_drift;
    // Appended, not indexed like the two lines above: a description sits at its mission's number
    // only if the list was empty before this call.
    ctl.Mission_description_string.push_back(m.description);
    GameObject& zone = *city.zones[i];
    auto& assign = zone.add_component<mission_assign>();
    assign.mission_Assign_no = n;
    assign.host = &host;
    // A mission with nothing to judge it has no start zone to drive into.
    zone.set_active(m.playable());

    GameObject& env = *city.environments[i];
    // The chase boxes' area is laid out in the environment's own space.
    if (m.chase_area) env.set_position(*m.chase_area);
    if (m.timer) {
      // The data counts drift tracks from 1 and the list from 0, so begins_at 3 takes
      // track_starts[2]; 0 means the start zone itself.
      const int t = m.timer->begins_at;
      const Vec3 begins =
          t == 0 ? zone.position() : city.track_starts[static_cast<std::size_t>(t - 1)]->position();
      build_timer(env, m, begins, targets, host);
      // The opponent and the distance trigger are built only along with a timer, since the trigger
      // stands where the timer does. The opponent comes first because the trigger takes a pointer
      // to it, null if the mission has none.
      GameObject* opponent = m.opponent ? &build_opponent(env, *m.opponent) : nullptr;
      if (m.distance) build_distance(env, m, begins, opponent, host);
    }
    if (m.destination) build_destination(env, m, host);
    if (!m.checkpoints.empty()) build_checkpoints(env, m, host);
    if (!m.gifts.empty()) build_gifts(env, m, host);
    if (m.chase_area) {
      auto& boxes = env.add_component<Balls_creatrot>();
      boxes.Ball = &chase_box();
      boxes.host = &host;
    }

    // Respawn points stand at the zones; the car is set down beside them.
    GameObject& p = *city.respawns[i];
    p.set_position(zone.position());
  }
  for (GameObject* track_zone : city.track_zones) track_zone->add_component<trackActivation>();
  if (city.water) {
    auto& water = city.water->add_component<Water_behave>();
    // The respawn points go over in mission order, so an index into this list is a mission number.
    water.Respawn_Objects.assign(city.respawns.begin(), city.respawns.end());
    water.splash = &splash_burst();
    water.split = &splash_ring();
    water.water_sound = make_clip("splash", 0.8);
    // Read once here, so the controller must have its blackScreen before build_missions is called.
    water.blackScreen = ctl.blackScreen;
    water.host = &host;
  }
}

}  // namespace dravoline

#include "scenes/MissionBuilder.h"

#include <string>

#include "gameplay/canvas_handler.h"
#include "gameplay/trackActivation.h"
#include "missions/Mission_handler.h"
#include "missions/Timer.h"
#include "missions/Water_behave.h"
#include "missions/mission_assign.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "scenes/MeshParts.h"

namespace dravoline {

namespace {

constexpr Vec4 kDestination{0.2f, 1.0f, 0.35f, 0.55f};

void build_timer(GameObject& env, const MissionData& m, const Vec3& begins,
                 const std::vector<Timer::Target>& targets) {
  GameObject& o = env.engine().create("Timer", &env);
  o.set_tag("Timer");
  o.set_position(begins);
  auto& box = o.add_component<BoxCollider>();
  box.is_trigger = true;
  box.size = m.timer->box_size;
  box.center = {0, m.timer->box_size.y / 2, 0};
  auto& timer = o.add_component<Timer>();
  timer.CountDown = m.timer->allowance;
  timer.targets = targets;
}

// The destination: a pad with a tall beacon that can be seen over the roofs.
void build_destination(GameObject& env, const MissionData& m) {
  const MissionDestination& d = *m.destination;
  GameObject& o = env.engine().create("Mission_handler", &env);
  o.set_position(d.position);
  auto& box = o.add_component<BoxCollider>();
  box.is_trigger = true;
  box.size = d.size;
  box.center = {0, d.size.y / 2, 0};
  mesh_part(o, "pad", {0, 0.06f, 0}, MeshShape::cylinder, {d.size.x, 0.1f, d.size.z}, kDestination,
            0.9f);
  mesh_part(o, "beacon", {0, 20, 0}, MeshShape::cylinder, {1.2f, 40, 1.2f}, kDestination, 1.0f);
  auto& handler = o.add_component<Mission_handler>();
  // The number 1 marks the stop-point form; it has no other meaning.
  handler.mission_no = d.stop_only ? 1 : 0;
  handler.TargtDriftAmount = static_cast<float>(m.target);
}

}  // namespace

void build_missions(const MissionSet& missions, const CityLayout&, const CityObjects& city,
                    canvas_handler& ctl) {
  std::vector<Timer::Target> targets;
  for (std::size_t i = 0; i < missions.size(); ++i)
    targets.push_back({city.environments[i]->name(), std::to_string(missions[i].target),
                       missions[i].target_label});

  for (std::size_t i = 0; i < missions.size(); ++i) {
    const MissionData& m = missions[i];
    const int n = static_cast<int>(i);
    ctl.spawn_side[i] = m.spawn_side;
    ctl.Mission_description_string.push_back(m.description);
    GameObject& zone = *city.zones[i];
    zone.add_component<mission_assign>().mission_Assign_no = n;
    // A mission with nothing to judge it has no start zone to drive into.
    zone.set_active(m.playable());

    GameObject& env = *city.environments[i];
    if (m.timer) {
      const int t = m.timer->begins_at;
      const Vec3 begins =
          t == 0 ? zone.position() : city.track_starts[static_cast<std::size_t>(t - 1)]->position();
      build_timer(env, m, begins, targets);
    }
    if (m.destination) build_destination(env, m);

    // Respawn points stand at the zones; the car is set down beside them.
    GameObject& p = *city.respawns[i];
    p.set_position(zone.position());
  }
  for (GameObject* track_zone : city.track_zones) track_zone->add_component<trackActivation>();
  if (city.water) {
    auto& water = city.water->add_component<Water_behave>();
    water.Respawn_Objects.assign(city.respawns.begin(), city.respawns.end());
  }
}

}  // namespace dravoline

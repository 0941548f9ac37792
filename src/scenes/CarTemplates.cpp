#include "scenes/CarTemplates.h"

#include <array>
#include <string>

#include "gameplay/canvas_handler.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/MeshRenderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/AiDriver.h"
#include "platform/vehicle/CarAudio.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/CarRegistry.h"
#include "platform/vehicle/TyreMarks.h"
#include "progress/Tags.h"
#include "scenes/CarFactory.h"
#include "scenes/CarLights.h"
#include "scenes/CityLayout.h"
#include "world/AiReset.h"
#include "world/VehicleAdditions.h"

namespace dravoline {

CarController& add_car_physics(GameObject& car, int index, bool is_player) {
  const CarLook& look = car_looks()[static_cast<std::size_t>(index % kCarCount)];
  const Vec3 s = look.size;
  const float mass = 1150 + 60 * s.y * s.z;  // the big ones are heavier
  auto& rb = car.add_component<Rigidbody>();
  rb.mass = mass;
  rb.center_of_mass = {0, look.wheel_radius + 0.12f, 0};
  const float h = s.y + 0.5f;
  rb.inertia_tensor =
      Vec3(s.z * s.z + h * h, s.x * s.x + s.z * s.z, s.x * s.x + h * h) * (mass / 12);
  rb.angular_drag = 0.1f;
  rb.can_sleep = false;

  const float body_y = look.wheel_radius + s.y * 0.35f;
  auto& body = car.add_component<BoxCollider>();
  body.size = {s.x, s.y * 0.9f, s.z};
  body.center = {0, body_y + s.y * 0.1f, 0};
  body.friction = 0.4f;

  // Zones, timers, destinations and fires react to the player's car only; an opponent's trigger
  // has a tag of its own.
  const std::string_view trigger_tag =
      is_player ? progress::kPlayerColliderTag : progress::kOpponentColliderTag;
  GameObject& trigger = car.engine().create(std::string(trigger_tag), &car);
  trigger.set_tag(trigger_tag);
  trigger.set_local_position(body.center);
  auto& t = trigger.add_component<BoxCollider>();
  t.is_trigger = true;
  t.size = body.size + Vec3(0.1f);

  auto& ctl = car.add_component<CarController>();
  ctl.is_player = is_player;
  if (is_player) CarRegistry::of(car.engine()).set_player(&ctl);
  ctl.wheel_radius = look.wheel_radius;
  if (GameObject* chassis = car.find_child("body/chassis"))
    ctl.body_renderer = chassis->get_component<MeshRenderer>();
  const float rest = mass * 9.81f / 4 / ctl.spring;
  for (std::size_t i = 0; i < 4; ++i) {
    GameObject* w = car.find_child(kWheelNames[i]);
    w->set_local_position(w->local_position() - Vec3{0, rest, 0});
    ctl.wheels[i] = w;
    ctl.wheel_positions[i] = w->local_position();
  }
  car.add_component<AudioSource>();
  CarAudio::add_to(car);
  car.add_component<TyreMarks>();
  // The player's car is made by the play controller, which is the instance by then.
  car.add_component<VehicleAdditions>().play = canvas_handler::instance;
  return ctl;
}

const std::vector<const Template*>& car_templates() {
  static const std::array<Template, kCarCount> templates = [] {
    std::array<Template, kCarCount> t;
    for (int i = 0; i < kCarCount; ++i) {
      t[static_cast<std::size_t>(i)] = Template{"Player", [i](GameObject& root) {
                                                  root.set_tag(progress::kPlayerTag);
                                                  build_car_model(root, i);
                                                  add_car_lights(root, i);
                                                  add_car_physics(root, i, true);
                                                }};
    }
    return t;
  }();
  static const std::vector<const Template*> refs = [] {
    std::vector<const Template*> r;
    for (auto& t : templates) r.push_back(&t);
    return r;
  }();
  return refs;
}

void build_race_cars(Engine& e, canvas_handler& play, const CityLayout& layout) {
  // The route: round the inner ring of streets, clockwise seen from above. The east side steps
  // in a street for its middle stretch, round the ramp that stands in the ring's east street.
  const CityGrid& g = layout.grid;
  const float x0 = g.street_x(1), x1 = g.street_x(g.blocks_x - 1), xm = g.street_x(g.blocks_x - 2);
  const float z0 = g.street_z(1), z1 = g.street_z(g.blocks_z - 1);
  const float zs = g.street_z(g.blocks_z / 2), zn = g.street_z(g.blocks_z / 2 + 1);
  GameObject& route = e.create("race_route");
  const std::array<Vec3, 11> points{{{x0, 0, (z0 + z1) / 2},
                                     {x0, 0, z1},
                                     {(x0 + x1) / 2, 0, z1},
                                     {x1, 0, z1},
                                     {x1, 0, zn},
                                     {xm, 0, zn},
                                     {xm, 0, zs},
                                     {x1, 0, zs},
                                     {x1, 0, z0},
                                     {(x0 + x1) / 2, 0, z0},
                                     {x0, 0, z0}}};
  std::vector<GameObject*> waypoints;
  for (std::size_t i = 0; i < points.size(); ++i) {
    GameObject& wp = e.create("waypoint" + std::to_string(i), &route);
    wp.set_position(points[i]);
    waypoints.push_back(&wp);
  }
  for (std::size_t i = 0; i < waypoints.size(); ++i)
    waypoints[i]->look_at(waypoints[(i + 1) % waypoints.size()]->position());

  // Each car keeps to a lane of its own (left, middle, right of the street) and waits in a slot
  // of its own, staggered behind the first waypoint, so they never meet or block each other.
  constexpr std::array<float, 3> kLanes{-6, 0, 6};
  constexpr std::array<float, 3> kBack{8, 18, 28};
  for (std::size_t i = 0; i < play.RaceCar.size(); ++i) {
    const int look = static_cast<int>(i) * 3 + 2;
    GameObject& car = e.create("RaceCar" + std::to_string(i + 1));
    build_car_model(car, look);
    add_car_lights(car, look);
    add_car_physics(car, look, false);
    car.get_component<VehicleAdditions>()->play = &play;
    auto& driver = car.add_component<AiDriver>();
    driver.waypoints = waypoints;
    driver.target_speed_kmh = 70.0f + 8.0f * static_cast<float>(i);
    driver.lane_offset_m = kLanes[i];
    driver.start_back_m = kBack[i];
    driver.corner_radius_m = 12;
    driver.on_reset = reset_ai_car;
    reset_ai_car(driver);
    car.set_active(false);
    play.RaceCar[i] = &car;
  }
}

}  // namespace dravoline

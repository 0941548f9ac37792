#include "platform/vehicle/CarBuilder.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/MeshRenderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/CarController.h"

namespace dravoline {

CarController& CarBuilder::build(GameObject& root, const CarBlueprint& bp) {
  Engine& engine = root.engine();
  const Vec3 size = bp.body_size;
  const Vec3 body_center{0, bp.body_clearance + size.y / 2, 0};

  auto& rb = root.add_component<Rigidbody>();
  rb.mass = bp.mass;
  rb.center_of_mass = {0, bp.com_height, 0};
  // Inertia of a box as wide and long as the car and a little taller than its body, which puts
  // the wheels' and the engine's mass where they are: low and spread out.
  const float h = size.y + 0.5f;
  rb.inertia_tensor =
      Vec3(size.z * size.z + h * h, size.x * size.x + size.z * size.z, size.x * size.x + h * h) *
      (bp.mass / 12);
  rb.angular_drag = 0.1f;
  rb.can_sleep = false;

  auto& body = root.add_component<BoxCollider>();
  body.size = size;
  body.center = body_center;
  body.friction = 0.4f;
  auto& mesh = root.add_component<MeshRenderer>();
  mesh.shape = MeshShape::box;
  mesh.size = size;
  mesh.offset = body_center;
  mesh.color = bp.body_color;

  if (!bp.trigger_tag.empty()) {
    GameObject& trig = engine.create(bp.trigger_tag, &root);
    trig.set_tag(bp.trigger_tag);
    trig.set_local_position(body_center);
    auto& t = trig.add_component<BoxCollider>();
    t.is_trigger = true;
    t.size = size + Vec3(0.1f);
  }

  auto& car = root.add_component<CarController>();
  car.is_player = bp.is_player;
  car.wheel_radius = bp.wheel_radius;
  car.body_renderer = &mesh;
  // Sits at rest with the origin on the ground: the wheels hang lower by the static compression.
  const float rest = bp.mass * 9.81f / 4 / car.spring;
  const char* names[] = {"Wheel_FL", "Wheel_FR", "Wheel_RL", "Wheel_RR"};
  for (int i = 0; i < 4; ++i) {
    const float x = (i % 2 == 0 ? -0.5f : 0.5f) * bp.track;
    const float z = i < 2 ? bp.front_axle : bp.rear_axle;
    GameObject& w = engine.create(names[i], &root);
    w.set_local_position({x, bp.wheel_radius - rest, z});
    auto& wm = w.add_component<MeshRenderer>();
    wm.shape = MeshShape::wheel;
    wm.size = {bp.wheel_width, 2 * bp.wheel_radius, 2 * bp.wheel_radius};
    wm.color = {0.08f, 0.08f, 0.08f, 1};
    car.wheels[static_cast<std::size_t>(i)] = &w;
    car.wheel_positions[static_cast<std::size_t>(i)] = w.local_position();
  }
  if (bp.with_audio) root.add_component<AudioSource>();
  return car;
}

}  // namespace dravoline

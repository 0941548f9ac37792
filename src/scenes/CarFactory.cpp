/*
 * Assembles a car from simple meshes, scaling most of them from one row of a fixed table of looks.
 * Body panels and lamps go under a "body" child, while the wheels and the light bar hang directly
 * from the root. The part names are a contract: add_car_lights and add_car_physics find lamps,
 * wheels and chassis by name, so the model must be built before either runs, and a part renamed
 * here is lost to them.
 */
#include "scenes/CarFactory.h"

#include "platform/core/Engine.h"
#include "platform/core/LensFlare.h"
#include "platform/core/MeshRenderer.h"
#include "scenes/MeshParts.h"

namespace dravoline {

namespace {

constexpr Vec4 kWhite{0.93f, 0.94f, 0.95f, 1};
constexpr Vec4 kBlack{0.08f, 0.08f, 0.1f, 1};
constexpr Vec4 kNavy{0.1f, 0.16f, 0.35f, 1};
constexpr Vec4 kSilver{0.7f, 0.72f, 0.75f, 1};
constexpr Vec4 kGlass{0.18f, 0.24f, 0.3f, 1};
constexpr Vec4 kRed{1.0f, 0.1f, 0.08f, 1};
constexpr Vec4 kBlue{0.1f, 0.3f, 1.0f, 1};

// Returns the renderer rather than the object, so that callers can set the emission of a lamp once
// it is made.
MeshRenderer& part(GameObject& parent, const char* name, MeshShape shape, Vec3 pos, Vec3 size,
                   Vec4 color) {
  return *mesh_part(parent, name, pos, shape, size, color).get_component<MeshRenderer>();
}

}  // namespace

// The table is built on the first call and lives until the program ends, so references into it
// stay valid. A row's position is the car's index, so reordering rows changes which car an index
// means.
const std::array<CarLook, kCarCount>& car_looks() {
  // Ten distinct police cars, from the starter sedan to the interceptors at the end of the roster.
  static const std::array<CarLook, kCarCount> looks{{
      {"Patrol Sedan", kWhite, kBlack, {1.8f, 1.0f, 4.4f}, 0.34f, 1, 4},
      {"City Hatch", kWhite, kNavy, {1.7f, 1.05f, 3.9f}, 0.32f, 2, 4},
      {"Highway Cruiser", kBlack, kWhite, {1.9f, 1.0f, 4.8f}, 0.36f, 3, 4},
      {"Ranger SUV", kNavy, kWhite, {2.0f, 1.35f, 4.7f}, 0.42f, 4, 6},
      {"Interceptor", kSilver, kBlue, {1.9f, 0.95f, 4.6f}, 0.36f, 5, 6},
      {"Pursuit Coupe", kBlack, kRed, {1.85f, 0.9f, 4.3f}, 0.35f, 6, 6},
      {"Canine Unit", Vec4{0.2f, 0.45f, 0.25f, 1}, kWhite, {2.0f, 1.5f, 5.0f}, 0.42f, 1, 4},
      {"Traffic Wagon", kWhite, Vec4{0.95f, 0.75f, 0.1f, 1}, {1.9f, 1.2f, 4.9f}, 0.37f, 3, 6},
      {"Night Hawk", Vec4{0.12f, 0.12f, 0.16f, 1}, kBlue, {1.95f, 0.9f, 4.5f}, 0.37f, 5, 6},
      {"Chief Special", Vec4{0.55f, 0.05f, 0.08f, 1}, kWhite, {2.0f, 1.0f, 4.9f}, 0.38f, 6, 6},
  }};
  return looks;
}

void build_car_model(GameObject& root, int index) {
  // Indices past the roster wrap round, so 10 gives the first look again; a negative index is not
  // allowed, as its remainder stays negative.
  const CarLook& look = car_looks()[static_cast<std::size_t>(index % kCarCount)];
  const Vec3 s = look.size;
  const float r = look.wheel_radius;
  // Height of the chassis centre above the ground: 0.34 + 0.35 = 0.69 for the Patrol Sedan.
  // add_car_physics repeats this formula for the collider, so change both together.
  const float body_y = r + s.y * 0.35f;

  GameObject& body = root.engine().create("body", &root);
  part(body, "chassis", MeshShape::box, {0, body_y, 0}, {s.x, s.y * 0.55f, s.z}, look.body);
  // Slightly wider than the chassis, so the stripe stands 0.01 proud on each side instead of being
  // hidden inside it.
  part(body, "stripe", MeshShape::box, {0, body_y, 0}, {s.x + 0.02f, s.y * 0.12f, s.z * 0.92f},
       look.trim);
  part(body, "cabin", MeshShape::box, {0, body_y + s.y * 0.5f, -s.z * 0.05f},
       {s.x * 0.86f, s.y * 0.5f, s.z * 0.5f}, kGlass);
  part(body, "roof", MeshShape::box, {0, body_y + s.y * 0.77f, -s.z * 0.05f},
       {s.x * 0.8f, s.y * 0.06f, s.z * 0.44f}, look.body);
  part(body, "bumper_front", MeshShape::box, {0, r * 0.9f, s.z * 0.5f}, {s.x, 0.22f, 0.18f},
       kBlack);
  part(body, "bumper_rear", MeshShape::box, {0, r * 0.9f, -s.z * 0.5f}, {s.x, 0.22f, 0.18f},
       kBlack);
  auto& head_l = part(body, "headlight_l", MeshShape::box, {-s.x * 0.33f, body_y, s.z * 0.5f},
                      {0.35f, 0.12f, 0.04f}, Vec4{1, 1, 0.85f, 1});
  head_l.emission = 0.8f;
  auto& head_r = part(body, "headlight_r", MeshShape::box, {s.x * 0.33f, body_y, s.z * 0.5f},
                      {0.35f, 0.12f, 0.04f}, Vec4{1, 1, 0.85f, 1});
  head_r.emission = 0.8f;

  for (float side : {-1.0f, 1.0f}) {
    auto& tail = part(body, side < 0 ? "taillight_l" : "taillight_r", MeshShape::box,
                      {side * s.x * 0.36f, body_y + 0.05f, -s.z * 0.5f}, {0.3f, 0.1f, 0.04f},
                      Vec4{0.9f, 0.05f, 0.05f, 1});
    tail.emission = 0.6f;
    // The reverse lamp beside it, dark until the car backs up.
    auto& back = part(body, side < 0 ? "reverselight_l" : "reverselight_r", MeshShape::box,
                      {side * s.x * 0.18f, body_y + 0.05f, -s.z * 0.5f}, {0.14f, 0.08f, 0.04f},
                      Vec4{0.92f, 0.92f, 0.88f, 1});
    back.emission = 0;
    part(body, side < 0 ? "mirror_l" : "mirror_r", MeshShape::box,
         {side * (s.x * 0.5f + 0.08f), body_y + s.y * 0.32f, s.z * 0.18f}, {0.16f, 0.1f, 0.14f},
         look.body);
  }

  // Wheel centres sit at height r so that the tyres touch the ground. For the Patrol Sedan wx is
  // 0.78, and with half the 0.28 wheel width the outer face reaches 0.92, just beyond the body's
  // 0.9.
  const float wx = s.x * 0.5f - 0.12f;
  const float wz = s.z * 0.34f;
  // Same order as kWheelNames: front left, front right, rear left, rear right.
  const Vec3 wheel_pos[4] = {{-wx, r, wz}, {wx, r, wz}, {-wx, r, -wz}, {wx, r, -wz}};
  for (int i = 0; i < 4; ++i)
    part(root, kWheelNames[i], MeshShape::wheel, wheel_pos[i], {0.28f, 2 * r, 2 * r}, kBlack);

  // The light bar: reds on the left, blues on the right, alternating outwards.
  const float bar_y = body_y + s.y * 0.86f;
  GameObject& bar = root.engine().create(kLightBarName, &root);
  bar.set_local_position({0, bar_y, -s.z * 0.05f});
  part(bar, "bar", MeshShape::box, {0, 0, 0}, {s.x * 0.7f, 0.1f, 0.25f}, kBlack);
  const int n = look.light_count;
  for (int i = 0; i < n; ++i) {
    const bool left = i % 2 == 0;
    const int slot = i / 2;
    // Four lights land at x = -0.12, 0.12, -0.34 and 0.34 for i = 0 to 3.
    const float x = (left ? -1.0f : 1.0f) * (0.12f + 0.22f * static_cast<float>(slot));
    // Numbering must start at 0 without gaps, because add_car_lights stops at the first name it
    // cannot find.
    GameObject& light = root.engine().create("Sirens" + std::to_string(i), &bar);
    light.set_local_position({x, 0.08f, 0});
    auto& lens = light.add_component<MeshRenderer>();
    lens.shape = MeshShape::box;
    lens.size = {0.18f, 0.08f, 0.2f};
    lens.color = left ? kRed : kBlue;
    lens.emission = 0.4f;
    auto& flare = light.add_component<LensFlare>();
    flare.color = lens.color;
    // Starting brightness decides which lights alternate: the front pair starts lit.
    flare.brightness = i < 2 ? 0.5f : 0.0f;
  }
}

}  // namespace dravoline

/*
 * Builds a small city, a car and two canvases in code, with one component to animate them. The
 * scene's builder creates the objects and hands the driver pointers to those it moves. The driver
 * works out each pose from the clock instead of adding up steps, so the same time gives the same
 * picture at any frame rate. The Pause button stops the motion by setting the time scale to zero.
 */
#include "app/RenderTestScene.h"

#include <array>
#include <cmath>
#include <string>

#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progress/Tags.h"
#include "scenes/MeshParts.h"

namespace dravoline {

namespace {

// The loop's centre is at z = -kLoopRadius, so the car starts at the origin. Trees, cones, water
// and the start zone are placed from the same centre and move with this value.
constexpr float kLoopRadius = 24;
constexpr float kLoopSpeed = 12;  // metres per second

// The position is relative to the parent, or to the world when the parent is null.
GameObject& shape(Engine& e, const std::string& name, GameObject* parent, Vec3 at, MeshShape s,
                  Vec3 size, Vec4 color, float emission = 0) {
  GameObject& o = e.create(name, parent);
  o.set_local_position(at);
  add_mesh(o, s, size, color, emission);
  return o;
}

// Drives the car round a circle, turns its wheels, flashes its light bar, and keeps the camera
// behind it; spins the HUD's drift wheel and fills its bars.
class RenderTestDriver : public Component {
 public:
  // Borrowed pointers, set by the scene's builder. update() and late_update() use them without a
  // null check, so each must be set before the first frame.
  GameObject* car = nullptr;
  GameObject* camera = nullptr;
  std::array<GameObject*, 4> wheels{};
  MeshRenderer* red = nullptr;
  MeshRenderer* blue = nullptr;
  Image* drift_wheel = nullptr;
  Image* bar = nullptr;
  Text* speed = nullptr;

  // Any time scale other than 0 counts as running; resuming sets it to 1, not to an earlier value.
  void Pause() { engine().time().set_time_scale(engine().time().time_scale() == 0 ? 1 : 0); }

  void update() override {
    const float t = static_cast<float>(time().time());
    // 12 / 24 is half a radian a second, so a lap takes about 12.6 seconds.
    const float angle = t * kLoopSpeed / kLoopRadius;  // radians round the loop
    car->set_position(
        {kLoopRadius * std::sin(angle), 0.0f, kLoopRadius * std::cos(angle) - kLoopRadius});
    // At angle 0 the car moves along +x, a quarter turn from +z, hence the 90 degrees.
    car->set_euler_angles({0, angle * kRad2Deg + 90, 0});
    // Distance over the wheel radius of 0.35 gives the roll, about 34 radians a second, so the
    // wheels match the road speed.
    const float spin = t * kLoopSpeed / 0.35f * kRad2Deg;
    // Wheels 0 and 1 are the front pair and keep a steady 8 degree steer.
    for (std::size_t i = 0; i < wheels.size(); ++i)
      wheels[i]->set_local_euler_angles({spin, i < 2 ? 8.0f : 0.0f, 0});
    // Red is bright for the first quarter of each half second and blue for the second: at t = 0.6
    // the remainder is 0.1, so red is lit.
    const bool phase = std::fmod(t, 0.5f) < 0.25f;
    red->emission = phase ? 1.0f : 0.1f;
    blue->emission = phase ? 0.1f : 1.0f;
    // Half a turn a second, with the fill starting again every 4 seconds. At t = 3 the wheel
    // stands at 180 degrees and is three quarters full.
    drift_wheel->set_rotation(std::fmod(t * 180, 360.0f));
    drift_wheel->set_fill_amount(std::fmod(t * 0.25f, 1.0f));
    bar->set_fill_amount(0.5f + 0.5f * std::sin(t));
    speed->text = std::to_string(static_cast<int>(kLoopSpeed * 3.6f)) + " km/h";
  }

  // Done after update() so that the camera follows the car's position of this frame, not the last
  // one. It sits 9 behind the car and 4.5 above its origin.
  void late_update() override {
    const Vec3 target = car->position() + Vec3(0, 1, 0);
    camera->set_position(target - car->forward() * 9.0f + Vec3(0, 3.5f, 0));
    camera->look_at(target);
  }

  std::span<const Operation> operations() const override {
    // Static because the returned span only points at the array, which must outlive the call.
    static constexpr std::array ops{op<&RenderTestDriver::Pause>("Pause")};
    return ops;
  }
};

// Offsets run from the anchor, so an anchor of 1 goes with a negative offset to stay inside the
// parent.
RectTransform& place(GameObject& o, Vec2 anchor, Vec2 offset, Vec2 size,
                     Vec2 pivot = {0.5f, 0.5f}) {
  auto& rt = o.add_component<RectTransform>();
  rt.anchor = anchor;
  rt.offset = offset;
  rt.size = size;
  rt.pivot = pivot;
  return rt;
}

// The fill mode keeps its default; a caller that animates the fill amount sets the mode
// afterwards.
Image& image(Engine& e, const std::string& name, GameObject& parent, const std::string& sprite,
             Vec2 anchor, Vec2 offset, Vec2 size, Vec4 color) {
  GameObject& o = e.create(name, &parent);
  place(o, anchor, offset, size);
  auto& img = o.add_component<Image>();
  img.sprite = sprite;
  img.color = color;
  return img;
}

Text& text(Engine& e, const std::string& name, GameObject& parent, const std::string& s,
           Vec2 anchor, Vec2 offset, Vec2 size, int font_size,
           TextAlign align = TextAlign::center) {
  GameObject& o = e.create(name, &parent);
  place(o, anchor, offset, size);
  auto& t = o.add_component<Text>();
  t.text = s;
  t.font_size = font_size;
  t.align = align;
  return t;
}

void build_city(Engine& e) {
  shape(e, "Ground", nullptr, {0, -0.05f, 0}, MeshShape::plane, {400, 1, 400},
        {0.32f, 0.42f, 0.28f, 1});
  for (int i = -3; i <= 3; ++i) {
    const float at = static_cast<float>(i) * 40;
    shape(e, "RoadX" + std::to_string(i), nullptr, {0, 0, at}, MeshShape::box, {300, 0.1f, 10},
          {0.18f, 0.18f, 0.2f, 1});
    shape(e, "RoadZ" + std::to_string(i), nullptr, {at, 0, 0}, MeshShape::box, {10, 0.1f, 300},
          {0.18f, 0.18f, 0.2f, 1});
  }
  // Blocks of buildings between the roads, heights and colours from a fixed pattern.
  int n = 0;
  // Six by six blocks, four buildings in each. n advances in the loop header, so a skipped
  // building still uses up its number and the others keep their names, heights and tones.
  for (int bx = -3; bx < 3; ++bx)
    for (int bz = -3; bz < 3; ++bz)
      for (int k = 0; k < 4; ++k, ++n) {
        // The low bit of k picks the side in x and the high bit the side in z: k = 1 in block (0,
        // 0) gives x = 28, z = 12.
        const float x = static_cast<float>(bx) * 40 + 20 + (k % 2 ? 8.0f : -8.0f);
        const float z = static_cast<float>(bz) * 40 + 20 + (k / 2 ? 8.0f : -8.0f);
        // Buildings are 12 wide, so one that is kept has its near side at least 28 from the loop's
        // centre along x or z, 4 beyond the car's path.
        if (std::abs(x) < 34 && std::abs(z + kLoopRadius) < 34) continue;  // keep the loop clear
        // Heights run from 6 to 28: n = 1 gives 37 % 23 = 14, so 20. As 37 and 23 share no factor,
        // 23 numbers in a row all differ.
        const float h = 6 + static_cast<float>((n * 37) % 23);
        const float tone = 0.45f + 0.1f * static_cast<float>(n % 4);
        shape(e, "Building" + std::to_string(n), nullptr, {x, h * 0.5f, z}, MeshShape::box,
              {12, h, 12}, {tone, tone * 0.92f, tone * 0.85f, 1});
      }
  for (int i = 0; i < 12; ++i) {
    const float a = static_cast<float>(i) / 12 * 2 * kPi;
    // Trees stand every 30 degrees on a circle of 32, 8 outside the car's path.
    const Vec3 at{std::sin(a) * 32, 0, std::cos(a) * 32 - kLoopRadius};
    GameObject& tree = shape(e, "Tree" + std::to_string(i), nullptr, at + Vec3(0, 1.5f, 0),
                             MeshShape::cylinder, {0.5f, 3, 0.5f}, {0.4f, 0.28f, 0.16f, 1});
    shape(e, "Crown", &tree, {0, 2.2f, 0}, MeshShape::sphere, {3, 3, 3}, {0.2f, 0.5f, 0.22f, 1});
    // Scaling by 0.55 also pulls the circle's centre from -24 to -13.2; the extra -10.8 puts it
    // back. The cones thus ring the same centre at 17.6, inside the path.
    shape(e, "Cone" + std::to_string(i), nullptr, at * 0.55f + Vec3(0, 0.4f, -kLoopRadius * 0.45f),
          MeshShape::cone, {0.5f, 0.8f, 0.5f}, {1.0f, 0.45f, 0.05f, 1});
  }
  shape(e, "Water", nullptr, {0, 0.02f, -kLoopRadius}, MeshShape::plane, {16, 1, 16},
        {0.15f, 0.35f, 0.7f, 0.7f});
  shape(e, "StartZone", nullptr, {0, 0.1f, -kLoopRadius + 10}, MeshShape::cylinder, {6, 0.2f, 6},
        {1.0f, 0.8f, 0.1f, 0.6f}, 0.8f);
}

}  // namespace

void register_render_test_scene(Engine& engine) {
  engine.register_scene(kRenderTestScene, [](Engine& e) {
    build_city(e);

    GameObject& car = e.create("PlayerCar");
    car.set_tag(progress::kPlayerTag);
    // The mesh is raised while the car's origin stays at ground level. The body spans 0.4 to 1.1
    // in height, and the cabin starts where it ends.
    add_mesh(car, MeshShape::box, {2, 0.7f, 4.2f}, {0.95f, 0.95f, 0.97f, 1}).offset = {0, 0.75f, 0};
    shape(e, "Cabin", &car, {0, 1.4f, -0.3f}, MeshShape::box, {1.7f, 0.6f, 2.2f},
          {0.1f, 0.12f, 0.2f, 1});
    GameObject& bar = e.create("LightBar", &car);
    bar.set_local_position({0, 1.75f, -0.3f});
    GameObject& red = shape(e, "Red", &bar, {-0.35f, 0, 0}, MeshShape::box, {0.6f, 0.15f, 0.3f},
                            {1, 0.1f, 0.1f, 1});
    GameObject& blue = shape(e, "Blue", &bar, {0.35f, 0, 0}, MeshShape::box, {0.6f, 0.15f, 0.3f},
                             {0.1f, 0.3f, 1, 1});

    GameObject& ctl = e.create("RenderTestDriver");
    auto& driver = ctl.add_component<RenderTestDriver>();
    driver.car = &car;
    driver.red = red.get_component<MeshRenderer>();
    driver.blue = blue.get_component<MeshRenderer>();
    // The front pair must come first, since the driver steers wheels by index. The height of 0.35
    // equals the rolling radius, so the wheels touch height 0.
    const std::array<Vec3, 4> wheel_at{
        {{-1, 0.35f, 1.3f}, {1, 0.35f, 1.3f}, {-1, 0.35f, -1.3f}, {1, 0.35f, -1.3f}}};
    for (std::size_t i = 0; i < 4; ++i)
      driver.wheels[i] = &shape(e, "Wheel" + std::to_string(i), &car, wheel_at[i], MeshShape::wheel,
                                {0.3f, 0.7f, 0.7f}, {0.12f, 0.12f, 0.12f, 1});

    GameObject& cam = e.create("Main Camera");
    cam.set_tag(progress::kMainCameraTag);
    cam.add_component<Camera>().field_of_view = 60;
    driver.camera = &cam;

    GameObject& map = e.create("minimap");
    e.create("MinimapCamera", &map);
    GameObject& map_canvas = e.create("MinimapCanvas", &map);
    map_canvas.add_component<Canvas>().sort_order = 1;
    // Anchor and pivot name the same corner, so the offset is the plain gap of 20 from that corner
    // on both axes.
    place(map_canvas, {0, 1}, {20, -20}, {220, 220}, {0, 1});
    text(e, "MapLabel", map_canvas, "MAP", {0.5f, 0}, {0, 14}, {200, 28}, 20);

    GameObject& hud = e.create("Canvas");
    hud.add_component<Canvas>();
    hud.add_component<RectTransform>().stretch = true;
    GameObject& panel = e.create("TitlePanel", &hud);
    place(panel, {0, 0}, {20, 20}, {420, 90}, {0, 0});
    auto& panel_img = panel.add_component<Image>();
    panel_img.sprite = "panel";
    panel_img.color = {0.05f, 0.08f, 0.16f, 0.8f};
    text(e, "Title", panel, "Dravoline render test", {0.5f, 0.35f}, {0, 0}, {400, 40}, 30);
    // Starts empty; the driver writes the speed on each update.
    driver.speed = &text(e, "speed_text", panel, "", {0.5f, 0.78f}, {0, 0}, {400, 26}, 20);
    image(e, "Star", hud, "star", {1, 1}, {-60, -60}, {70, 70}, {1, 0.85f, 0.2f, 1});
    driver.drift_wheel =
        &image(e, "driftWheel", hud, "wheel", {1, 1}, {-150, -60}, {80, 80}, {0.9f, 0.9f, 1, 1});
    driver.drift_wheel->fill = ImageFill::radial;
    image(e, "Arrow", hud, "arrow", {0.5f, 0}, {0, 60}, {40, 60}, {0.2f, 1, 0.4f, 1});
    image(e, "Circle", hud, "circle", {1, 1}, {-240, -60}, {50, 50}, {1, 0.3f, 0.3f, 0.9f});
    driver.bar = &image(e, "bar", hud, "", {0.5f, 1}, {0, -30}, {400, 16}, {0.3f, 0.8f, 1, 1});
    driver.bar->fill = ImageFill::horizontal;
    GameObject& pause = e.create("Pause", &hud);
    place(pause, {1, 0}, {-90, 50}, {140, 56});
    auto& pause_img = pause.add_component<Image>();
    pause_img.sprite = "panel";
    pause_img.color = {0.85f, 0.2f, 0.2f, 1};
    // The button finds the operation by name, so this text must match the one in
    // RenderTestDriver's operations().
    pause.add_component<Button>().bind(ctl, "Pause");
    text(e, "Text", pause, "Pause", {0.5f, 0.5f}, {0, 0}, {140, 56}, 26);
  });
}

}  // namespace dravoline

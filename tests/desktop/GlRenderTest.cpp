// Renderer checks that need OpenGL. GlRender.UnderXvfb runs this same program under Xvfb with
// only the GlChild tests selected; run directly, those skip.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "Spawn.h"
#include "UiElement.h"
#include "desktop/DesktopFrontEnd.h"
#include "desktop/SceneRenderer.h"
#include "platform/ads_sdk/AdNetworkSystem.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/LensFlare.h"
#include "platform/core/MeshRenderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/CarBuilder.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/SkidMarks.h"

namespace dravoline {
namespace {

constexpr const char* kChildVariable = "DRAVOLINE_GL_CHILD";

TEST(GlRender, UnderXvfb) {
  const std::string xvfb_run = test::find_program("xvfb-run");
  if (xvfb_run.empty()) GTEST_SKIP() << "xvfb-run is not installed (package xvfb)";
  char self[4096];
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(n, 0);
  self[n] = 0;
  EXPECT_EQ(
      test::run_program({xvfb_run, "-a", self, "--gtest_filter=GlChild*:*GlPaths*:*GlGround*"},
                        {std::string(kChildVariable) + "=1", test::window_sanitizer_options()}),
      0);
}

struct Rgb {
  int r, g, b;
};

class GlChild : public testing::Test {
 protected:
  static constexpr int kW = 320, kH = 180;
  Engine e;
  std::unique_ptr<DesktopFrontEnd> front;
  std::vector<std::uint8_t> px;
  int w = 0, h = 0;

  void SetUp() override {
    if (!std::getenv(kChildVariable)) GTEST_SKIP() << "runs from GlRender.UnderXvfb";
  }
  void open(int width = kW, int height = kH, float render_scale = 1) {
    FrontEndOptions o;
    o.width = width;
    o.height = height;
    o.render_scale = render_scale;
    o.offscreen = true;
    o.sound = false;
    o.open_urls = false;
    front = std::make_unique<DesktopFrontEnd>(e, o);
  }
  void render() {
    e.frame(1.0 / 60);
    px = front->capture(w, h);
  }
  Rgb at(int x, int y) const {
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) *
        4;
    return {px[i], px[i + 1], px[i + 2]};
  }
  Camera& camera(Vec3 position, Vec3 euler, RenderingPath path = RenderingPath::forward) {
    GameObject& c = e.create("Main Camera");
    c.set_tag("MainCamera");
    c.set_position(position);
    c.set_euler_angles(euler);
    auto& cam = c.add_component<Camera>();
    cam.rendering_path = path;
    return cam;
  }
  MeshRenderer& box(Vec3 at, Vec4 color, float emission = 0) {
    GameObject& o = e.create("box");
    o.set_position(at);
    auto& m = o.add_component<MeshRenderer>();
    m.color = color;
    m.emission = emission;
    return m;
  }
  // Mean x of the pixels where the channel `c` dominates, or -1.
  double mean_x_where(int c) const {
    double sum = 0;
    int count = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const Rgb p = at(x, y);
        const int v[3] = {p.r, p.g, p.b};
        if (v[c] > 150 && v[(c + 1) % 3] < 100 && v[(c + 2) % 3] < 100) {
          sum += x;
          ++count;
        }
      }
    return count ? sum / count : -1;
  }
};

TEST_F(GlChild, PlusXAppearsOnTheRightLookingAlongPlusZ) {
  open();
  camera({0, 0, 0}, {0, 0, 0});
  box({2, 0, 6}, {1, 0, 0, 1}, 1);
  box({-2, 0, 6}, {0, 0, 1, 1}, 1);
  render();
  EXPECT_GT(mean_x_where(0), kW * 0.6);
  EXPECT_LT(mean_x_where(2), kW * 0.4);
  EXPECT_GE(mean_x_where(2), 0);
}

class GlPaths : public GlChild, public testing::WithParamInterface<RenderingPath> {};

// Seen from above, a white box shows its sunlit top. Were the faces culled the wrong way round,
// the camera would see the inside of its shaded bottom instead.
TEST_P(GlPaths, TheFaceTowardsTheCameraIsDrawnAndLit) {
  open();
  camera({0, 6, 0}, {90, 0, 0}, GetParam());
  box({0, 0, 0}, {1, 1, 1, 1});
  render();
  const Rgb c = at(kW / 2, kH / 2);
  EXPECT_GT(c.r + c.g + c.b, 3 * 200) << c.r << " " << c.g << " " << c.b;
}

INSTANTIATE_TEST_SUITE_P(Paths, GlPaths,
                         testing::Values(RenderingPath::forward, RenderingPath::vertex_lit),
                         [](const testing::TestParamInfo<RenderingPath>& i) {
                           return i.param == RenderingPath::forward ? "forward" : "vertex_lit";
                         });

TEST_F(GlChild, EmissiveShapesGlowBrighterThanLitOnes) {
  open();
  camera({0, 0, 0}, {0, 0, 0});
  box({-1.2f, 0, 5}, {0.6f, 0.1f, 0.1f, 1}, 0);
  box({1.2f, 0, 5}, {0.6f, 0.1f, 0.1f, 1}, 1);
  render();
  const Rgb lit = at(kW / 2 - 40, kH / 2), glowing = at(kW / 2 + 40, kH / 2);
  EXPECT_GT(glowing.r, lit.r + 60);
}

TEST_F(GlChild, UiIsScaledIntoTheWindowAndAnchoredToItsEdges) {
  open(320, 240);  // scale 0.25: the reference screen is 1280×960
  GameObject& canvas = e.create("Canvas");
  canvas.add_component<Canvas>();
  GameObject& panel = e.create("panel", &canvas);
  auto& rt = panel.add_component<RectTransform>();
  rt.anchor = {0.5f, 0.5f};
  rt.size = {400, 200};
  panel.add_component<Image>().color = {0, 1, 0, 1};
  GameObject& strip = e.create("strip", &canvas);
  auto& srt = strip.add_component<RectTransform>();
  srt.anchor = {0, 0};
  srt.pivot = {0, 0};
  srt.size = {1280, 40};
  strip.add_component<Image>().color = {1, 0, 1, 1};
  render();
  auto green = [&](int x, int y) {
    Rgb c = at(x, y);
    return c.g > 200 && c.r < 50 && c.b < 50;
  };
  EXPECT_TRUE(green(160, 120));
  EXPECT_TRUE(green(160 - 45, 120 + 20));
  EXPECT_FALSE(green(160, 120 + 30));
  EXPECT_FALSE(green(160 + 55, 120));
  // The strip anchored to the top edge is at the window's top, 10 px high.
  const Rgb top = at(160, 5), below = at(160, 14);
  EXPECT_TRUE(top.r > 200 && top.b > 200 && top.g < 50);
  EXPECT_FALSE(below.r > 200 && below.b > 200 && below.g < 50);
}

TEST_F(GlChild, FullScreenAndBackLeavesThePictureTheWindowsSize) {
  FrontEndOptions o;
  o.width = 320;
  o.height = 180;
  o.sound = false;
  o.open_urls = false;
  o.vsync = false;
  front = std::make_unique<DesktopFrontEnd>(e, o);
  for (int round = 0; round < 2; ++round) {
    e.screen().fullscreen = true;
    front->pump_events();
    e.frame(1.0 / 60);
    e.screen().fullscreen = false;
    front->pump_events();
    e.frame(1.0 / 60);
    for (int i = 0; i < 3; ++i) front->pump_events();
    EXPECT_EQ(front->width(), 320) << round;
    EXPECT_EQ(front->height(), 180) << round;
    EXPECT_EQ(e.screen().width, 320);
  }
}

TEST_F(GlChild, RadialFillRunsClockwiseFromTheTop) {
  open(320, 180);
  GameObject& canvas = e.create("Canvas");
  canvas.add_component<Canvas>();
  GameObject& dial = e.create("dial", &canvas);
  dial.add_component<RectTransform>().size = {400, 400};
  auto& img = dial.add_component<Image>();
  img.color = {1, 1, 0, 1};
  img.fill = ImageFill::radial;
  img.set_fill_amount(0.25f);
  render();
  auto yellow = [&](int x, int y) {
    Rgb c = at(x, y);
    return c.r > 200 && c.g > 200 && c.b < 60;
  };
  EXPECT_TRUE(yellow(160 + 20, 90 - 20));   // top right: the first quarter
  EXPECT_FALSE(yellow(160 - 20, 90 - 20));  // top left: the last quarter
  EXPECT_FALSE(yellow(160 + 20, 90 + 20));
}

TEST_F(GlChild, TextIsDrawnInItsColour) {
  open();
  GameObject& canvas = e.create("Canvas");
  canvas.add_component<Canvas>();
  GameObject& label = e.create("label", &canvas);
  label.add_component<RectTransform>().size = {1000, 300};
  auto& t = label.add_component<Text>();
  t.text = "MMMM";
  t.font_size = 200;
  t.color = {1, 0, 0, 1};
  render();
  EXPECT_GT(mean_x_where(0), 0);
  t.visible_characters = 0;
  render();
  EXPECT_LT(mean_x_where(0), 0);
}

TEST_F(GlChild, ARawImageShowsItsTextureAndANewTextureReplacesIt) {
  open();
  GameObject& canvas = e.create("Canvas");
  canvas.add_component<Canvas>();
  GameObject& banner = e.create("banner", &canvas);
  banner.add_component<RectTransform>().size = {640, 200};
  auto& raw = banner.add_component<RawImage>();
  auto solid = [](std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    auto t = std::make_shared<Texture>();
    t->width = 4;
    t->height = 2;
    for (int i = 0; i < 8; ++i) t->rgba.insert(t->rgba.end(), {r, g, b, 255});
    return TextureRef(t);
  };
  raw.texture = solid(255, 0, 0);
  render();
  EXPECT_GT(at(kW / 2, kH / 2).r, 200);
  raw.texture = solid(0, 0, 255);  // the old one is freed: a new one may take its address
  render();
  EXPECT_LT(at(kW / 2, kH / 2).r, 50);
  EXPECT_GT(at(kW / 2, kH / 2).b, 200);
}

TEST_F(GlChild, TheMinimapIsDrawnIntoItsRectAroundThePlayer) {
  open(320, 180);  // scale 0.25
  GameObject& player = e.create("car");
  player.set_tag("Player");
  player.set_position({500, 0, 500});
  box({500, 0, 500}, {1, 0, 0, 1}, 1).object().set_local_scale({40, 1, 40});
  // A lamp-sized thing a pixel or two across on the map is left out of it.
  box({500, 1, 500}, {0, 1, 0, 1}, 1).object().set_local_scale({0.5f, 0.5f, 0.5f});
  GameObject& map = e.create("minimap");
  e.create("first", &map);
  GameObject& holder = e.create("holder", &map);
  holder.add_component<Canvas>();
  auto& rt = holder.add_component<RectTransform>();
  rt.anchor = {0, 0};
  rt.pivot = {0, 0};
  rt.size = {400, 400};
  render();
  // No main camera: sky everywhere but in the map, whose middle shows the red box under the player.
  const Rgb middle = at(50 - 4, 50 - 4), outside = at(200, 150);
  EXPECT_GT(middle.r, 200);
  EXPECT_LT(middle.g, 100);
  EXPECT_EQ(front->scene_renderer().last_drawn(), 1u) << "the lamp-sized box is left out";
  EXPECT_GT(outside.b, outside.r);
  map.set_active(false);
  render();
  EXPECT_LT(at(50 - 4, 50 - 4).r, 200);
}

TEST_F(GlChild, ALensFlareGlowsInItsColourScaledByItsBrightness) {
  open();
  camera({0, 0, 0}, {0, 0, 0});
  GameObject& lamp = e.create("lamp");
  lamp.set_position({0, 0, 5});
  auto& flare = lamp.add_component<LensFlare>();
  flare.color = {0, 1, 0, 1};
  flare.radius = 1;
  flare.brightness = 0;
  render();
  const Rgb sky = at(kW / 2, kH / 2);
  flare.brightness = 1;
  render();
  const Rgb lit = at(kW / 2, kH / 2), rim = at(kW / 2 + 20, kH / 2);
  EXPECT_GT(lit.g, sky.g + 20);             // added onto the sky, greenest
  EXPECT_GE(lit.r + lit.b, sky.r + sky.b);  // and hot in the middle
  EXPECT_GT(rim.g, sky.g + 10);
  const Rgb far_out = at(kW / 2 + 70, kH / 2);  // beyond a radius of 1 m at 5 m
  EXPECT_NEAR(far_out.g, sky.g, 2);
  flare.brightness = 0.25f;  // a quarter of the size: the rim is dark again
  render();
  EXPECT_NEAR(at(kW / 2 + 20, kH / 2).g, sky.g, 2);
  EXPECT_GT(at(kW / 2, kH / 2).g, sky.g + 10);
  flare.set_enabled(false);
  render();
  EXPECT_NEAR(at(kW / 2, kH / 2).g, sky.g, 2);
}

TEST_F(GlChild, ALitFlareLightsTheLampItSitsOn) {
  open();
  camera({0, 0, 0}, {0, 0, 0});
  MeshRenderer& lens = box({0, 0, 5}, {0.5f, 0.05f, 0.05f, 1}, 0);
  auto& flare = lens.object().add_component<LensFlare>();
  flare.radius = 0.01f;  // a halo too small to see: the lens itself
  flare.brightness = 0;
  render();
  const int dark = at(kW / 2 + 12, kH / 2).r;
  flare.brightness = 1;
  render();
  EXPECT_GT(at(kW / 2 + 12, kH / 2).r, dark + 60);
}

TEST_F(GlChild, AdsAreDrawnOverTheUserInterface) {
  ads_sdk::AdsConfig c;
  c.headless = false;
  c.load_delay_s = 0;
  e.add_system<ads_sdk::AdNetworkSystem>(e, c);
  ads_sdk::AdNetwork& net = *ads_sdk::AdNetworkSystem::of(e);
  open(1280, 720);
  GameObject& canvas = e.create("Canvas");
  canvas.add_component<Canvas>();
  GameObject& panel = e.create("panel", &canvas);
  panel.add_component<RectTransform>().size = {1280, 720};
  panel.add_component<Image>().color = {0, 0, 1, 1};
  auto banner =
      net.create_banner("test-banner", ads_sdk::AdSize::leaderboard(), ads_sdk::AdPosition::bottom);
  banner->load({});
  render();
  render();
  // 728 × 90 at the bottom centre; its corner is plain paper, clear of the tag and the line.
  const Rgb paper = at(1280 / 2 + 728 / 2 - 6, 720 - 8), beside = at(100, 700);
  EXPECT_GT(paper.r, 230);
  EXPECT_GT(paper.g, 230);
  EXPECT_LT(beside.r, 30);
  EXPECT_GT(beside.b, 200);

  auto ad = net.create_interstitial("test-interstitial");
  ad->load({});
  render();
  ad->show();
  render();
  const Rgb dimmed = at(40, 360);  // beside the ad's card: the game shows faintly, dark
  EXPECT_LT(dimmed.b, 60);
  net.close_overlay();
  render();
  EXPECT_GT(at(40, 360).b, 200);
}

TEST_F(GlChild, AnOpaqueCoverHidesTheSceneEvenAtItsRoundedCorners) {
  open();
  camera({0, 0, 0}, {0, 0, 0});
  box({0, 0, 3}, {1, 0, 0, 1}, 1).object().set_local_scale({20, 20, 1});  // red everywhere
  GameObject& canvas = e.create("Canvas");
  canvas.add_component<Canvas>();
  GameObject& cover = e.create("cover", &canvas);
  cover.add_component<RectTransform>().size = {1280, 720};
  auto& img = cover.add_component<Image>();
  img.sprite = "panel";
  img.color = {0.1f, 0.2f, 0.3f, 1};
  render();
  for (auto [x, y] : {std::pair{0, 0}, {kW - 1, kH - 1}, {kW / 2, kH / 2}}) {
    const Rgb p = at(x, y);
    EXPECT_NEAR(p.r, 26, 2) << x << "," << y;
    EXPECT_NEAR(p.b, 77, 2) << x << "," << y;
  }
}

// Looking straight down on grey ground from 30 m: a tall box stands off to the south-west, so the
// sun (from the south-west, high) throws its shadow north-east across the ground; a skid mark runs
// north on the east side. Ground points (x, z) map to pixels as the camera sees them.
class GlGround : public GlChild, public testing::WithParamInterface<RenderingPath> {
 protected:
  void build() {
    open();
    camera({0, 30, 0}, {90, 0, 0}, GetParam());
    MeshRenderer& ground = box({0, -0.5f, 0}, {0.5f, 0.5f, 0.5f, 1});
    ground.size = {60, 1, 60};
    MeshRenderer& tower = box({-8, 6, -8}, {0.8f, 0.8f, 0.8f, 1});
    tower.size = {3, 12, 3};
    auto& marks = e.create("skid_marks").add_component<SkidMarks>();
    marks.add_mark({6, 0.045f, 2}, {6, 0.045f, 10}, {0.4f, 0, 0}, 1);
    render();
  }
  Rgb ground_at(float x, float z) const {
    const float half_h = 30 * std::tan(30 * kDeg2Rad),
                half_w = half_h * static_cast<float>(w) / static_cast<float>(h);
    // Up on the picture is north (+z), right is east (+x).
    return at(static_cast<int>(static_cast<float>(w) * 0.5f * (1 + x / half_w)),
              static_cast<int>(static_cast<float>(h) * 0.5f * (1 - z / half_h)));
  }
  static int sum(Rgb c) { return c.r + c.g + c.b; }
};

TEST_P(GlGround, TheSunsShadowFallsInTheForwardPathAndSkidMarksInBoth) {
  build();
  const bool forward = GetParam() == RenderingPath::forward;
  // Half way up the tower falls 3 m east and 4 m north of its foot.
  const int shaded = sum(ground_at(-5.4f, -4.6f)), lit = sum(ground_at(5, -5));
  if (forward) {
    EXPECT_LT(shaded, lit * 0.8) << "in the tower's shadow";
    EXPECT_GT(front->scene_renderer().last_shadow_casters(), 0u);
  } else {
    EXPECT_NEAR(shaded, lit, lit * 0.05) << "no shadow map on the vertex-lit path";
  }
  EXPECT_LT(sum(ground_at(6, 6)), sum(ground_at(9, 6)) * 0.6) << "the mark darkens the road";
  EXPECT_EQ(front->scene_renderer().effects().last_marks(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Paths, GlGround,
                         testing::Values(RenderingPath::forward, RenderingPath::vertex_lit),
                         [](const testing::TestParamInfo<RenderingPath>& i) {
                           return i.param == RenderingPath::forward ? "forward" : "vertex_lit";
                         });

TEST_P(GlGround, ACarOnTheGroundHasABlobOfShadeOnlyWhereThereIsNoShadowMap) {
  e.add_system<PhysicsWorld>(e);
  GameObject& floor = e.create("floor");
  floor.set_position({0, -0.5f, 0});
  floor.add_component<BoxCollider>().size = {60, 1, 60};
  GameObject& car = e.create("car");
  car.set_position({8, 0, -8});
  CarBuilder::build(car);
  for (int i = 0; i < 30; ++i) e.frame(1.0 / 60);
  build();
  EXPECT_EQ(front->scene_renderer().effects().last_blobs(),
            GetParam() == RenderingPath::forward ? 0u : 1u);
}

// Flat low things of the world (a pavement) are ground and cast no shadow into the sun's map; a
// flat low part of something with a body (a car's bumper) is no ground and casts one.
TEST_F(GlChild, OnlyTheWorldsFlatLowThingsAreGroundWithoutAShadow) {
  e.add_system<PhysicsWorld>(e);
  open();
  camera({0, 30, 0}, {90, 0, 0}, RenderingPath::forward);
  box({0, -0.1f, 0}, {0.5f, 0.5f, 0.5f, 1}).size = {60, 0.2f, 60};
  box({-8, 6, -8}, {0.8f, 0.8f, 0.8f, 1}).size = {3, 12, 3};
  box({4, 0.1f, -4}, {0.6f, 0.6f, 0.6f, 1}).size = {6, 0.2f, 6};  // a pavement
  GameObject& car = e.create("car");
  car.set_position({6, 0.5f, 6});
  car.add_component<Rigidbody>().is_kinematic = true;
  GameObject& bumper = e.create("bumper", &car);
  bumper.set_local_position({0, -0.2f, 2});
  bumper.add_component<MeshRenderer>().size = {1.8f, 0.2f, 0.2f};
  render();
  EXPECT_EQ(front->scene_renderer().last_shadow_casters(), 2u) << "the tower and the bumper";
}

// Only casters whose shadow may fall where the camera looks go into the sun's map: a tall tower
// out of sight to the south-west throws its shadow into the view, one to the north-east throws
// it away from it. The sun is high in the south-west and the camera looks straight down.
TEST_F(GlChild, TheShadowMapTakesTheCastersWhoseShadowFallsInView) {
  open();
  camera({0, 30, 0}, {90, 0, 0}, RenderingPath::forward);
  box({0, -0.1f, 0}, {0.5f, 0.5f, 0.5f, 1}).size = {120, 0.2f, 120};
  box({2, 1, 2}, {0.8f, 0.8f, 0.8f, 1}).size = {2, 2, 2};  // in view
  box({-30, 20, -30}, {0.8f, 0.8f, 0.8f, 1}).size = {3, 40, 3};
  box({30, 20, 30}, {0.8f, 0.8f, 0.8f, 1}).size = {3, 40, 3};
  render();
  EXPECT_EQ(front->scene_renderer().last_shadow_casters(), 2u)
      << "the box and the south-west tower";
  // The south-west tower's top shades the ground 17.5 m east and 22.5 m north of its foot.
  const auto sum = [](Rgb c) { return c.r + c.g + c.b; };
  const float half_h = 30 * std::tan(30 * kDeg2Rad);
  const auto ground = [&](float x, float z) {
    const float half_w = half_h * static_cast<float>(w) / static_cast<float>(h);
    return at(static_cast<int>(static_cast<float>(w) * 0.5f * (1 + x / half_w)),
              static_cast<int>(static_cast<float>(h) * 0.5f * (1 - z / half_h)));
  };
  EXPECT_LT(sum(ground(-14, -12)), sum(ground(10, -12)) * 0.8) << "in the far tower's shadow";
}

// Tyre smoke is drawn, the densest first, until it would cover the picture kSmokeScreens times
// over: a few far puffs are all drawn, a thick cloud before the camera is thinned.
TEST_F(GlChild, SmokeIsDrawnUpToItsShareOfThePicture) {
  open();
  camera({0, 1.5f, 0}, {0, 0, 0}, RenderingPath::forward);
  auto& marks = e.create("skid_marks").add_component<SkidMarks>();
  const auto puffs = [&](float distance, int n) {
    for (int i = 0; i < n; ++i)
      marks.add_puff({static_cast<float>(i % 5) - 2, 1.5f, distance + 0.1f * static_cast<float>(i)},
                     {0, 0, 0}, 2);
    for (int i = 0; i < 6; ++i) render();  // a puff thickens over its first tenth of a second
    return front->scene_renderer().effects().last_puffs();
  };
  EXPECT_EQ(puffs(40, 12), 12u);
  const std::size_t drawn = puffs(6, 60);
  EXPECT_GT(drawn, 0u);
  EXPECT_LT(drawn, 72u);
}

// The UI is kept in a texture between its changes: a change shows in the frame it is made, and
// the UI kept still stays over a scene that moves under it.
TEST_F(GlChild, TheKeptUiShowsEachChangeAtOnceOverAMovingScene) {
  open(1280, 720);
  camera({0, 0, 0}, {0, 0, 0});
  MeshRenderer& red = box({-3, 0, 6}, {1, 0, 0, 1}, 1);
  GameObject& canvas = e.create("Canvas");
  canvas.add_component<Canvas>();
  GameObject& panel = test::ui_element(e, "panel", canvas, {0, 0}, {200, 720}, {1, 0.5f});
  auto& img = panel.add_component<Image>();
  img.color = {0, 1, 0, 1};
  render();
  EXPECT_GT(at(1200, 360).g, 200);
  const double left = mean_x_where(0);
  EXPECT_LT(left, 640);
  red.object().set_position({2, 0, 6});  // the scene moves, the UI does not
  render();
  EXPECT_GT(mean_x_where(0), 640);
  EXPECT_GT(at(1200, 360).g, 200);
  img.color = {0, 0, 1, 1};
  render();
  EXPECT_GT(at(1200, 360).b, 200);
  EXPECT_LT(at(1200, 360).g, 50);
  panel.set_active(false);
  render();
  EXPECT_LT(at(1200, 360).b, at(1200, 360).r + 100);  // the sky, no panel
}

// A front end that follows the screen takes the player's render scale from the next frame on
// (the options panel sets it), and a value outside 0.25-1 leaves the scale as it was.
TEST_F(GlChild, TheRenderScaleFollowsTheScreenAtOnce) {
  FrontEndOptions o;
  o.width = kW;
  o.height = kH;
  o.offscreen = true;
  o.sound = false;
  o.open_urls = false;
  o.render_scale = 1;
  o.follow_screen = true;
  e.screen().render_scale = 1;
  front = std::make_unique<DesktopFrontEnd>(e, o);
  front->pump_events();
  EXPECT_FLOAT_EQ(front->render_scale(), 1);
  e.screen().render_scale = 0.5f;
  front->pump_events();
  EXPECT_FLOAT_EQ(front->render_scale(), 0.5f);
  e.screen().render_scale = 7;
  front->pump_events();
  EXPECT_FLOAT_EQ(front->render_scale(), 0.5f);
  e.screen().render_scale = 0;  // automatic starts at full size
  front->pump_events();
  EXPECT_FLOAT_EQ(front->render_scale(), 1);
}

// Below full scale the 3D view is drawn smaller and stretched: the same picture, softer, with the
// UI over it as sharp as ever.
TEST_F(GlChild, AViewAtHalfScaleShowsTheSamePictureUnderTheUi) {
  open(kW, kH, 0.5f);
  EXPECT_FLOAT_EQ(front->render_scale(), 0.5f);
  camera({0, 0, 0}, {0, 0, 0});
  box({2, 0, 6}, {1, 0, 0, 1}, 1);
  box({-2, 0, 6}, {0, 0, 1, 1}, 1);
  GameObject& canvas = e.create("Canvas");
  canvas.add_component<Canvas>();
  test::ui_element(e, "strip", canvas, {0, 0}, {1280, 100}).add_component<Image>().color = {0, 1, 0,
                                                                                            1};
  render();
  EXPECT_GT(mean_x_where(0), kW * 0.6);
  EXPECT_LT(mean_x_where(2), kW * 0.4);
  EXPECT_GE(mean_x_where(2), 0);
  EXPECT_GT(at(kW / 2, 5).g, 200);
  EXPECT_GT(at(kW / 2, 24).g, 200);  // the strip's edge (25 px at this size) is not blurred
  EXPECT_LT(at(kW / 2, 26).g, 200);
}

}  // namespace
}  // namespace dravoline

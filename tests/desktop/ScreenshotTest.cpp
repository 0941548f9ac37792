#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "Spawn.h"
#include "support/TempDir.h"

namespace dravoline {
namespace {

// What the picture shows: its size and how many distinct colours (to 4 bits a channel) it has.
struct Picture {
  int width = 0, height = 0;
  std::size_t colours = 0;
  double most_common_share = 1;
};

Picture look_at(const std::filesystem::path& png) {
  Picture p;
  int channels = 0;
  unsigned char* data = stbi_load(png.c_str(), &p.width, &p.height, &channels, 3);
  if (!data) return p;
  std::map<int, std::size_t> counts;
  const std::size_t n = static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height);
  for (std::size_t i = 0; i < n; ++i)
    ++counts[(data[i * 3] >> 4) << 8 | (data[i * 3 + 1] >> 4) << 4 | (data[i * 3 + 2] >> 4)];
  stbi_image_free(data);
  p.colours = counts.size();
  std::size_t most = 0;
  for (auto& [c, k] : counts) most = std::max(most, k);
  p.most_common_share = static_cast<double>(most) / static_cast<double>(n);
  return p;
}

class ScreenshotTest : public testing::Test {
 protected:
  void SetUp() override {
    xvfb_run = test::find_program("xvfb-run");
    if (xvfb_run.empty()) GTEST_SKIP() << "xvfb-run is not installed (package xvfb)";
  }
  int screenshot(const std::vector<std::string>& extra) {
    std::vector<std::string> args{xvfb_run,
                                  "-a",
                                  DRAVOLINE_BINARY,
                                  "--screenshot",
                                  png.string(),
                                  "--data-dir",
                                  (dir.path() / "data").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return test::run_program(args, {test::window_sanitizer_options()});
  }
  std::string xvfb_run;
  test::TempDir dir;
  std::filesystem::path png = dir.path() / "shot.png";
};

TEST_F(ScreenshotTest, TheRenderTestSceneShowsItsCityAndHud) {
  ASSERT_EQ(screenshot({"--after", "1", "--scene", "RenderTest"}), 0);
  const Picture p = look_at(png);
  EXPECT_EQ(p.width, 1280);
  EXPECT_EQ(p.height, 720);
  EXPECT_GT(p.colours, 100u);  // shaded shapes, text, sprites: not a blank or single colour
  EXPECT_LT(p.most_common_share, 0.5);
}

// The game's own scenes, as CI pictures them: the garage (the first scene) once its start panel
// has gone, and the city once its loading cover has lifted.
struct SceneShot {
  const char* name;
  std::vector<std::string> args;
};

void PrintTo(const SceneShot& s, std::ostream* os) {
  *os << s.name;
}

class GameScreenshot : public ScreenshotTest, public testing::WithParamInterface<SceneShot> {};

TEST_P(GameScreenshot, ShowsTheScene) {
  ASSERT_EQ(screenshot(GetParam().args), 0);
  const Picture p = look_at(png);
  EXPECT_EQ(p.width, 1280);
  EXPECT_EQ(p.height, 720);
  EXPECT_GT(p.colours, 150u);           // lit shapes, text and sprites: not blank, not one colour
  EXPECT_LT(p.most_common_share, 0.5);  // no cover, panel or sky over half of it
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, GameScreenshot,
    testing::Values(SceneShot{"Garage", {"--after", "8"}},
                    SceneShot{"City", {"--scene", "GamePlay", "--after", "3"}}),
    [](const testing::TestParamInfo<SceneShot>& i) { return std::string(i.param.name); });

// The garage and the city at the window shapes players have: the picture has the size asked
// for, and the layout the picture was drawn from has no two controls overlapping and no button
// off screen (the banner at the bottom counts as a control).
struct SizedShot {
  const char* name;
  int width, height;
  std::vector<std::string> args;
};

void PrintTo(const SizedShot& s, std::ostream* os) {
  *os << s.name;
}

// The garage with its options panel open, as the scenario leaves it.
const std::string kOptions = std::string(DRAVOLINE_TEST_DIR) + "/scenarios/options_garage.scn";

class SizedScreenshot : public ScreenshotTest, public testing::WithParamInterface<SizedShot> {};

TEST_P(SizedScreenshot, NoTwoControlsOverlap) {
  const SizedShot& s = GetParam();
  const auto layout = dir.path() / "layout.json";
  std::vector<std::string> args = s.args;
  for (const std::string& a :
       {std::string("--size"), std::to_string(s.width) + "x" + std::to_string(s.height),
        std::string("--layout"), layout.string()})
    args.push_back(a);
  ASSERT_EQ(screenshot(args), 0);
  const Picture p = look_at(png);
  EXPECT_EQ(p.width, s.width);
  EXPECT_EQ(p.height, s.height);
  std::ifstream in(layout);
  const nlohmann::json j = nlohmann::json::parse(in);
  EXPECT_GT(j["controls"].size(), 10u);
  EXPECT_TRUE(j["overlaps"].empty()) << j["overlaps"].dump(1);
  EXPECT_TRUE(j["outside"].empty()) << j["outside"].dump(1);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, SizedScreenshot,
    testing::Values(
        SizedShot{"Garage800x600", 800, 600, {"--after", "8"}},
        SizedShot{"Garage1280x720", 1280, 720, {"--after", "8"}},
        SizedShot{"Garage1920x1080", 1920, 1080, {"--after", "8"}},
        SizedShot{"City800x600", 800, 600, {"--scene", "GamePlay", "--after", "3"}},
        SizedShot{"City1280x720", 1280, 720, {"--scene", "GamePlay", "--after", "3"}},
        SizedShot{"City1920x1080", 1920, 1080, {"--scene", "GamePlay", "--after", "3"}},
        SizedShot{"Options800x600", 800, 600, {"--after", "0.1", "--scenario", kOptions}},
        SizedShot{"Options1280x720", 1280, 720, {"--after", "0.1", "--scenario", kOptions}},
        SizedShot{"Options1920x1080", 1920, 1080, {"--after", "0.1", "--scenario", kOptions}}),
    [](const testing::TestParamInfo<SizedShot>& i) { return std::string(i.param.name); });

// A handbrake slide in the city: the picture is taken while the car slides, with its marks on
// the road, its smoke and the sun's shadows in view, as the screenshot's own report says.
TEST_F(ScreenshotTest, ASlideInTheCityShowsMarksSmokeAndShadows) {
  const auto scn = dir.path() / "slide.scn";
  std::ofstream(scn) << "wait 2.5\nteleport -46 0.5 -120 0\nframes 10\ndrive 1 0\nwait 3.5\n"
                        "drive 0.6 1 0 1\nwait 0.5\ndrive 1 -0.3\nwait 0.6\n";
  const auto out = dir.path() / "out.txt";
  std::string cmd;
  for (const std::string& a :
       {xvfb_run, std::string("-a"), std::string(DRAVOLINE_BINARY), std::string("--screenshot"),
        png.string(), std::string("--data-dir"), (dir.path() / "data").string(),
        std::string("--scene"), std::string("GamePlay"), std::string("--after"), std::string("0.1"),
        std::string("--scenario"), scn.string()})
    cmd += "'" + a + "' ";
  ASSERT_EQ(test::run_program({"/bin/sh", "-c", cmd + "> '" + out.string() + "'"},
                              {test::window_sanitizer_options()}),
            0);
  std::ifstream in(out);
  const std::string report((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  unsigned marks = 0, puffs = 0, casters = 0;
  const auto at = report.find("skid marks");
  ASSERT_NE(at, std::string::npos) << report;
  ASSERT_EQ(std::sscanf(report.c_str() + at, "skid marks %u, smoke puffs %u, shadow casters %u",
                        &marks, &puffs, &casters),
            3)
      << report;
  EXPECT_GT(marks, 20u);
  EXPECT_GT(puffs, 3u);
  EXPECT_GT(casters, 20u) << "the car and the buildings round it";
  const Picture p = look_at(png);
  EXPECT_GT(p.colours, 150u);
  EXPECT_LT(p.most_common_share, 0.5);
}

TEST_F(ScreenshotTest, AScenarioRunsBeforeThePicture) {
  const auto scn = dir.path() / "count.scn";
  std::ofstream(scn) << "press Add\npress Add\nframes 2\nexpect text counter_text = 2\n";
  ASSERT_EQ(screenshot({"--after", "0.1", "--scene", "RunnerTest", "--scenario", scn.string()}), 0);
  const Picture p = look_at(png);
  EXPECT_EQ(p.width, 1280);
  EXPECT_GT(p.colours, 2u);  // the sky and the counter's glyphs at least

  std::ofstream(scn) << "expect text counter_text = 7\n";
  EXPECT_EQ(screenshot({"--after", "0.1", "--scene", "RunnerTest", "--scenario", scn.string()}),
            1);  // the scenario's verdict
}

// A fixed render scale is the picture's; one outside 0.25–1 is refused before any window opens.
TEST_F(ScreenshotTest, AFixedRenderScaleIsUsedAndABadOneRefused) {
  ASSERT_EQ(screenshot({"--after", "0.1", "--scene", "RenderTest", "--set", "render.scale=0.5"}),
            0);
  EXPECT_EQ(look_at(png).width, 1280);
  std::filesystem::remove(png);
  for (const char* bad : {"render.scale=2", "render.scale=0.1", "render.scale=-1"}) {
    EXPECT_EQ(screenshot({"--after", "0.1", "--set", bad}), 2) << bad;
    EXPECT_FALSE(std::filesystem::exists(png)) << bad;
  }
}

}  // namespace
}  // namespace dravoline

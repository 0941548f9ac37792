#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "Spawn.h"
#include "store/TempDir.h"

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
    std::vector<std::string> args{xvfb_run, "-a", DRAVOLINE_BINARY, "--screenshot", png.string(),
                                  "--data-dir", (dir.path() / "data").string()};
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

void PrintTo(const SceneShot& s, std::ostream* os) { *os << s.name; }

class GameScreenshot : public ScreenshotTest, public testing::WithParamInterface<SceneShot> {};

TEST_P(GameScreenshot, ShowsTheScene) {
  ASSERT_EQ(screenshot(GetParam().args), 0);
  const Picture p = look_at(png);
  EXPECT_EQ(p.width, 1280);
  EXPECT_EQ(p.height, 720);
  EXPECT_GT(p.colours, 150u);         // lit shapes, text and sprites: not blank, not one colour
  EXPECT_LT(p.most_common_share, 0.5);  // no cover, panel or sky over half of it
}

INSTANTIATE_TEST_SUITE_P(Scenes, GameScreenshot,
                         testing::Values(SceneShot{"Garage", {"--after", "8"}},
                                         SceneShot{"City", {"--scene", "GamePlay", "--after", "3"}}),
                         [](const testing::TestParamInfo<SceneShot>& i) { return std::string(i.param.name); });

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
  ASSERT_EQ(screenshot({"--after", "0.1", "--scene", "RenderTest", "--set", "render.scale=0.5"}), 0);
  EXPECT_EQ(look_at(png).width, 1280);
  std::filesystem::remove(png);
  for (const char* bad : {"render.scale=2", "render.scale=0.1", "render.scale=-1"}) {
    EXPECT_EQ(screenshot({"--after", "0.1", "--set", bad}), 2) << bad;
    EXPECT_FALSE(std::filesystem::exists(png)) << bad;
  }
}

}  // namespace
}  // namespace dravoline

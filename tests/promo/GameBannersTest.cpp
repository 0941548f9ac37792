// The banners in the game's own scenes, served by the feed server from a test folder.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "feed_server/FeedServer.h"
#include "gameplay/canvas_handler.h"
#include "missions/fuel.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/RawImage.h"
#include "promo/BannerCacheName.h"
#include "promo/JarLoader.h"
#include "promo/Vrel_Manager.h"
#include "support/GameFixture.h"

namespace dravoline::test {
namespace {

namespace fs = std::filesystem;

// Copies the sample promo folder into a temporary one, serves it from a local FeedServer and runs
// the game against it, checking which banner a scene shows and what a click opens. Both banner
// sets are given the same feed address, so one manager accounts for two requests to it. The server
// has to be up before start() can ask it for that address, and start() has to run before a test
// touches the game.
class GameBanners : public ::testing::Test {
 protected:
  void SetUp() override {
    JarLoader::Reset();
    // The process id keeps test processes running side by side out of each other's folder;
    // whatever an earlier process with the same id left behind is removed first.
    www_ = fs::temp_directory_path() / ("dravoline-www-" + std::to_string(::getpid()));
    fs::remove_all(www_);
    fs::create_directories(www_ / "ad");
    fs::copy(fs::path(DRAVOLINE_SOURCE_ASSETS) / "promo", www_,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    server_ = std::make_unique<FeedServer>(www_);
  }
  void TearDown() override {
    // The game goes before the server it fetches from, and the server before the folder it serves.
    game_.reset();
    server_.reset();
    fs::remove_all(www_);
  }
  GameFixture& start(const std::string& scene = {}) {
    const std::string feed = server_->url("/ad/1.json");
    game_ = std::make_unique<GameFixture>(
        std::vector<std::string>{"promo.feed_url=" + feed, "promo.backscreen_feed_url=" + feed},
        scene);
    return *game_;
  }
  fs::path www_;
  std::unique_ptr<FeedServer> server_;
  std::unique_ptr<GameFixture> game_;
};

TEST_F(GameBanners, TheMenuShowsScreenOnesBannerAndTheQuitPanelThreeGames) {
  GameFixture& g = start();
  ASSERT_EQ(g.run("wait 7\npress Vrel_Handler\npress Quit\nwait 0.1\npress Vrel_Handler2\n"),
            ScenarioRunner::kPassed)
      << g.err();
  const auto& opened = g.engine().urls().opened();
  // One address for each banner press: pressing Quit adds none.
  ASSERT_EQ(opened.size(), 2u);
  // Screen 1 lists harbourrush, skycourier, nighttaxi (reversed): the first run shows the second.
  EXPECT_EQ(opened[0], "https://play.google.com/store/apps/details?id=com.morvade.skycourier");
  for (const char* view :
       {"Quit_panel/Vrel_Handler0", "Quit_panel/Vrel_Handler1", "Quit_panel/Vrel_Handler2"}) {
    GameObject* o = g.engine().find(view);
    ASSERT_TRUE(o) << view;
    auto* raw = o->get_component<RawImage>();
    ASSERT_TRUE(raw->texture) << view;
    EXPECT_EQ(raw->color.w, 1) << view;
  }
  // The cache name is built from the address without its stamp and the stamp by itself, here 5.
  EXPECT_TRUE(fs::exists(g.dir() / "banners" /
                         promo::cache_file_name(server_->url("/banners/skycourier.jpg"), 5)));
  EXPECT_EQ(server_->requests("/ad/1.json"), 2);
}

TEST_F(GameBanners, ThePlayControllersOperationsMoveTheMainBannersOn) {
  GameFixture& g = start("GamePlay");
  // Screen 2 offers two games (the game's own entry is left out): each reset moves it on.
  ASSERT_EQ(g.run("wait 3\nexpect pref Vrel_ADSlot_1 = 1\n"), ScenarioRunner::kPassed) << g.err();
  auto play = [] { return canvas_handler::instance; };
  struct Step {
    const char* what;
    std::function<void()> act;
    int slot;
  };
  // The steps share one game and depend on their order. With two games the slot wraps after 1, so
  // from the starting 1 it has to go 0, 1, 0, 1, 0, 1; a step that failed to move it, or moved it
  // twice, would break the alternation.
  const Step steps[] = {
      {"Abort", [&] { play()->Mission_Assign_panel(1), play()->Abort(); }, 0},
      {"EnterTrack", [&] { play()->EnterTrack(1); }, 1},
      {"AbortTrack", [&] { play()->AbortTrack(); }, 0},
      {"OnClickFuelFill", [&] { g.engine().find_object_of_type<fuel>()->OnClickFuelFill(); }, 1},
      {"GO_later",
       [&] {
         play()->Mission_Assign_panel(1);
         play()->Go_btn_on();
         play()->Go();
         // With the 0.2 s stepped after every action this makes 2.25 s, time for what Go() sets
         // off later to happen before the slot is read.
         g.seconds(2.05);
       },
       0},
      {"Continue",
       [&] {
         play()->Mission_Failed_Fn();
         play()->Continue();
       },
       1},
  };
  for (const Step& step : steps) {
    step.act();
    g.seconds(0.2);
    // The default of -1 tells a missing preference from a real slot 0.
    EXPECT_EQ(g.engine().prefs().get_int("Vrel_ADSlot_1", -1), step.slot) << step.what;
  }
  EXPECT_EQ(server_->requests("/ad/1.json"), 2);  // one manager, one fetch per set
}

}  // namespace
}  // namespace dravoline::test

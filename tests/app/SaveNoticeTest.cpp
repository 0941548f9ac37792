// The notice over every screen when progress cannot reach the disk: at start (a full disk) and
// when a write fails during play.

#include <gmock/gmock.h>

#include <fstream>

#include "app/Game.h"
#include "app/RunnerTestScene.h"
#include "app/SaveNotice.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/Text.h"
#include "support/SmallDisk.h"

namespace dravoline::test {
namespace {

using ::testing::HasSubstr;

class SaveNoticeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running, so the tests need no check of their
    // own.
    if (!disk_.skip_reason().empty()) GTEST_SKIP() << disk_.skip_reason();
  }
  std::unique_ptr<Game> make_game() {
    GameOptions options;
    options.data_dir = disk_.path();
    options.first_scene = kRunnerTestScene;
    return std::make_unique<Game>(options);
  }
  // Gives null while the notice is not in the scene, which the tests use as the sign that saving
  // works.
  static Text* notice(Engine& e) {
    GameObject* o = e.find("SaveNotice/panel/text");
    return o ? o->get_component<Text>() : nullptr;
  }
  SmallDisk disk_{1 << 20};
};

TEST_F(SaveNoticeTest, AFullDiskAtStartShowsTheNoticeAndSaysWhyOnStderr) {
  {
    // The block destroys the first game before the disk fills, so 900 is stored and the second
    // game opens the same folder anew.
    auto game = make_game();
    game->start();
    game->engine().prefs().set_int("DriftCount", 900);
    EXPECT_EQ(notice(game->engine()), nullptr);
  }
  disk_.fill();
  ::testing::internal::CaptureStderr();
  // The capture is already on here, so it takes in what either the constructor or start() prints.
  auto game = make_game();
  game->start();
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_THAT(err, HasSubstr("Progress is not being saved: "));
  EXPECT_THAT(err, HasSubstr("prefs.sqlite3"));
  Text* text = notice(game->engine());
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, SaveNotice::kText);
  // Reading still works on the full disk: the stored 900 comes back, not the fallback 100.
  EXPECT_EQ(game->engine().prefs().get_int("DriftCount", 100), 900);
  // It stays through a scene change.
  game->engine().load_scene(kRunnerTestScene);
  game->engine().frame(1.0 / 60);
  EXPECT_NE(notice(game->engine()), nullptr);
}

TEST_F(SaveNoticeTest, AWriteThatFailsDuringPlayBringsTheNoticeUp) {
  auto game = make_game();
  game->start();
  Engine& e = game->engine();
  e.frame(1.0 / 60);
  EXPECT_EQ(notice(e), nullptr);
  disk_.fill();
  ::testing::internal::CaptureStderr();
  // Writes new keys until the store reports a reason, with 100 tries as the bound so that a store
  // that never fails cannot hang the test.
  for (int i = 0; i < 100 && e.prefs().unsaved_reason().empty(); ++i)
    e.prefs().set_string("big" + std::to_string(i), std::string(20000, 'x'));
  // The failed write happens between frames; the notice is looked for after the next one.
  e.frame(1.0 / 60);
  EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr("write failed"));
  EXPECT_NE(notice(e), nullptr);
}

}  // namespace
}  // namespace dravoline::test

// The store on a disk that is full or read-only: progress already on disk is never set aside,
// the run goes on in memory from what the file holds, and the file stays sound.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <string>

#include "platform/core/Log.h"
#include "platform/store/PrefsStore.h"
#include "support/IntegrityCheck.h"
#include "support/SmallDisk.h"

namespace dravoline::test {
namespace {

using ::testing::HasSubstr;

class FullDiskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!disk_.skip_reason().empty()) GTEST_SKIP() << disk_.skip_reason();
    Log log;
    auto store = PrefsStore::open(file(), log);
    ASSERT_FALSE(store->in_memory());
    store->set_int("DriftCount", 4200);
    store->set_int("buyCar5", 1);
    store->set_string("Quality", "Low");
  }

  std::filesystem::path file() const { return disk_ / "prefs.sqlite3"; }
  static int count_logged(const Log& log, std::string_view text) {
    return static_cast<int>(std::count_if(log.lines().begin(), log.lines().end(), [&](auto& l) {
      return l.find(text) != std::string::npos;
    }));
  }
  bool only_the_store_files() const {
    for (auto& e : std::filesystem::directory_iterator(disk_.path()))
      if (e.path().filename().string().find("corrupt") != std::string::npos) return false;
    return true;
  }
  void expect_progress(PrefsStore& store) const {
    EXPECT_EQ(store.get_int("DriftCount", 100), 4200);
    EXPECT_EQ(store.get_int("buyCar5", 0), 1);
    EXPECT_EQ(store.get_string("Quality", "High"), "Low");
  }

  SmallDisk disk_{1 << 20};
  Log log_;
};

// Both ways a disk refuses writes at start: full ("disk I/O error") and read-only.
TEST_F(FullDiskTest, AStartOnADiskThatTakesNoWritesKeepsTheFileAndPlaysInMemory) {
  for (const bool read_only : {false, true}) {
    SCOPED_TRACE(read_only ? "read-only" : "full");
    if (read_only)
      ASSERT_TRUE(disk_.set_read_only(true));
    else
      disk_.fill();
    {
      Log log;
      auto store = PrefsStore::open(file(), log);
      EXPECT_TRUE(store->in_memory());
      EXPECT_THAT(store->unsaved_reason(), HasSubstr(file().string()));
      EXPECT_EQ(count_logged(log, "Progress is not being saved"), 1);
      expect_progress(*store);  // the player still sees what the file holds
      store->set_int("DriftCount", 5000);
      EXPECT_EQ(store->get_int("DriftCount", 100), 5000);
    }
    EXPECT_TRUE(only_the_store_files());

    if (read_only)
      ASSERT_TRUE(disk_.set_read_only(false));
    else
      disk_.make_room();
    Log later;
    auto store = PrefsStore::open(file(), later);
    EXPECT_FALSE(store->in_memory());
    EXPECT_TRUE(store->unsaved_reason().empty());
    expect_progress(*store);
    store.reset();
    EXPECT_EQ(integrity_check(file()), "ok");
  }
}

TEST_F(FullDiskTest, WritesOnAFullDiskAreLoggedOncePerKindAndTheFileStaysSound) {
  auto store = PrefsStore::open(file(), log_);
  ASSERT_FALSE(store->in_memory());
  disk_.fill();
  const std::string big(20000, 'x');
  for (int i = 0; i < 300; ++i) store->set_string("big" + std::to_string(i), big);
  EXPECT_THAT(store->unsaved_reason(), HasSubstr("write failed"));
  const int failures = count_logged(log_, "failed");
  EXPECT_GE(failures, 1);
  EXPECT_LE(failures, 2);   // a full disk and, at most, the I/O error that follows it
  expect_progress(*store);  // the game reads on

  disk_.make_room();
  store->set_int("DriftCount", 4300);  // room again: writes land
  EXPECT_EQ(store->get_int("DriftCount", 0), 4300);
  store.reset();
  EXPECT_EQ(integrity_check(file()), "ok");
  Log later;
  EXPECT_EQ(PrefsStore::open(file(), later)->get_int("DriftCount", 0), 4300);
  EXPECT_TRUE(only_the_store_files());
}

}  // namespace
}  // namespace dravoline::test

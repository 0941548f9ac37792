/*
 * Exercises the preferences store through real SQLite files in a temporary folder. Most tests open
 * a store, write, close it and open it again, so what they read back comes from disk. The others
 * prepare the file first, as damaged, locked or impossible to create, and check which way the
 * store goes: a damaged file is moved aside and replaced by an empty store, while a locked or
 * impossible one leads to a store in memory. A second SQLite connection plays the other program
 * where one is needed.
 */
#include "platform/store/PrefsStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "support/TempDir.h"

namespace dravoline {
namespace {

using test::read_file;
using test::TempDir;
using test::write_file;
using ::testing::HasSubstr;

// The log is shared by all stores a test opens through open(), so messages add up over reopens.
// The folder belongs to the fixture and outlives the stores, which are locals of the tests.
class PrefsStoreTest : public ::testing::Test {
 protected:
  std::filesystem::path file() const { return dir_ / "prefs.sqlite3"; }
  std::unique_ptr<PrefsStore> open() { return PrefsStore::open(file(), log_); }

  // Files the store moved aside (main files only, not their -wal/-shm companions).
  std::vector<std::filesystem::path> moved_aside() const {
    std::vector<std::filesystem::path> out;
    for (const auto& e : std::filesystem::directory_iterator(dir_.path())) {
      std::string name = e.path().filename().string();
      // A moved log file carries the same prefix as its main file, so without this filter one
      // damaged store could count as two.
      bool companion =
          name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
      if (name.starts_with("prefs.sqlite3.corrupt-") && !companion) out.push_back(e.path());
    }
    // Directory order is unspecified; sorting makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
  }

  bool logged(std::string_view text) const {
    return std::any_of(log_.lines().begin(), log_.lines().end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
  }

  TempDir dir_;
  Log log_;
};

TEST_F(PrefsStoreTest, KeepsIntsAndStringsApartAndGivesDefaultsOtherwise) {
  auto store = open();
  store->set_int("n", 5);
  store->set_string("s", "5");
  store->set_int("min", INT_MIN);
  store->set_int("max", INT_MAX);
  // A default string_view has a null data pointer, which SQLite's text binding takes as NULL. The
  // value must still come back as empty text, not as the default of an absent key.
  store->set_string("empty", std::string_view{});

  EXPECT_EQ(store->get_int("n", -1), 5);
  // A read of the other type gives the caller's default and converts nothing, even though 5 could
  // be written as text.
  EXPECT_EQ(store->get_string("n", "def"), "def");
  EXPECT_EQ(store->get_string("s", "def"), "5");
  EXPECT_EQ(store->get_int("s", -1), -1);
  EXPECT_EQ(store->get_int("min", 0), INT_MIN);
  EXPECT_EQ(store->get_int("max", 0), INT_MAX);
  EXPECT_EQ(store->get_string("empty", "def"), "");
  EXPECT_EQ(store->get_int("absent", 42), 42);
  EXPECT_EQ(store->get_string("absent", "High"), "High");

  // A write of the other type replaces the value and its type.
  store->set_string("n", "x");
  EXPECT_EQ(store->get_int("n", -1), -1);
  EXPECT_EQ(store->get_string("n", ""), "x");
  // Absent keys and reads of the wrong type are normal and leave no message.
  EXPECT_TRUE(log_.lines().empty());
}

TEST_F(PrefsStoreTest, ValuesPersistAcrossReopenAndAreListedByKey) {
  {
    auto store = open();
    EXPECT_FALSE(store->in_memory());
    store->set_string("Quality", "Low");
    store->set_int("DriftCount", 700);
    store->set_int("DriftCount", 900);
    store->set_int("TrackNo 2", 1);
    store->set_int("PlayerNo", 3);
  }
  auto store = open();
  // The list is in key order, not in the order of writing: Quality was written first and comes
  // third. DriftCount appears once, with its later value.
  EXPECT_EQ(store->all(), (std::vector<PrefsStore::Entry>{{"DriftCount", 900},
                                                          {"PlayerNo", 3},
                                                          {"Quality", std::string("Low")},
                                                          {"TrackNo 2", 1}}));
  EXPECT_TRUE(moved_aside().empty());
}

TEST_F(PrefsStoreTest, KeysAndValuesThatLookLikeSqlRoundTrip) {
  // The quotes would end a literal if a key were pasted into SQL text, ?1 looks like a parameter,
  // and % and _ are wildcards for LIKE.
  const std::vector<std::string> keys = {
      "it's", "say \"hi\"", "x'); DROP TABLE prefs; --", "a\" OR \"1\"=\"1", "?1",
      "%_*",  "k\xC3\xA9y"};
  {
    auto store = open();
    for (std::size_t i = 0; i < keys.size(); ++i) {
      store->set_int(keys[i], static_cast<int>(i));
      store->set_string(keys[i] + "/s", "'; DELETE FROM prefs; -- " + keys[i]);
    }
  }
  auto store = open();
  for (std::size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(store->get_int(keys[i], -1), static_cast<int>(i)) << keys[i];
    EXPECT_EQ(store->get_string(keys[i] + "/s", ""), "'; DELETE FROM prefs; -- " + keys[i])
        << keys[i];
  }
  // Seven keys with two entries each make 14; a smaller count would mean that keys collided or a
  // statement inside a value was run.
  EXPECT_EQ(store->all().size(), keys.size() * 2);
}

// Writes from a child process that is then killed with SIGKILL must all be there: each write was
// committed when its call returned, with no clean close afterwards.
TEST_F(PrefsStoreTest, WritesSurviveTheProcessBeingKilled) {
  constexpr int kCount = 200;
  // The child sends one byte through this pipe after its last write, so the parent knows when to
  // kill it.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(ready[0]);
    Log log;
    auto store = PrefsStore::open(file(), log);
    // _exit ends the child at once, without running the destructors and exit handlers it inherited
    // from the test process.
    if (store->in_memory()) ::_exit(1);
    for (int i = 0; i < kCount; ++i) {
      store->set_int("int" + std::to_string(i), i * 37 - 1000);
      store->set_string("str" + std::to_string(i), "value " + std::to_string(i));
    }
    char done = 1;
    if (::write(ready[1], &done, 1) != 1) ::_exit(1);
    // Waiting here keeps the store open; leaving the block would close it cleanly and spoil the
    // test.
    for (;;) ::pause();
  }
  ::close(ready[1]);
  char done = 0;
  // Blocks until the byte arrives. If the child exits early, the read returns 0, but only because
  // the parent has closed its own write end as well.
  ssize_t got = ::read(ready[0], &done, 1);
  ::close(ready[0]);
  ::kill(child, SIGKILL);
  int status = 0;
  // The child is reaped before the result of the read is checked, so a failure leaves no process
  // behind.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_EQ(got, 1) << "the child did not finish its writes";
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  // The store was never closed, so its writes sit in the write-ahead log.
  ASSERT_GT(std::filesystem::file_size(dir_ / "prefs.sqlite3-wal"), 0u);

  auto store = open();
  for (int i = 0; i < kCount; ++i) {
    // The values run from -1000 for i = 0 to 6363 for i = 199, so the default INT_MIN cannot pass
    // for a stored one.
    ASSERT_EQ(store->get_int("int" + std::to_string(i), INT_MIN), i * 37 - 1000) << i;
    ASSERT_EQ(store->get_string("str" + std::to_string(i), ""), "value " + std::to_string(i)) << i;
  }
  EXPECT_TRUE(moved_aside().empty());
}

// A real store file with enough pages that losing half of them shows.
std::string real_database(const std::filesystem::path& file) {
  Log log;
  {
    // The inner block closes the store before the bytes are read: on the last close SQLite copies
    // the write-ahead log into the main file, which is the only one read here.
    auto store = PrefsStore::open(file, log);
    for (int i = 0; i < 400; ++i)
      store->set_string("key" + std::to_string(i), std::string(200, 'a' + i % 26));
  }
  std::string bytes = read_file(file);
  std::filesystem::remove(file);
  return bytes;
}

// One way to spoil a store file. make returns the bytes to plant and may use the scratch path to
// build a real database first; being a plain function pointer, it takes only lambdas that capture
// nothing.
struct Damage {
  const char* name;
  std::string (*make)(const std::filesystem::path& scratch);
  friend void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }
};

// PrefsStoreTest is already a Test, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class DamagedFileTest : public PrefsStoreTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedFileTest, IsMovedAsideAndTheStoreStartsEmpty) {
  const std::string bytes = GetParam().make(dir_ / "scratch.sqlite3");
  write_file(file(), bytes);

  auto store = open();
  EXPECT_FALSE(store->in_memory());
  EXPECT_TRUE(store->all().empty());
  auto moved = moved_aside();
  ASSERT_EQ(moved.size(), 1u);
  // The copy must match byte for byte: nothing may be repaired or cut before the move.
  EXPECT_EQ(read_file(moved[0]), bytes);
  ASSERT_EQ(log_.lines().size(), 1u);
  EXPECT_THAT(log_.lines()[0], HasSubstr("moved it to " + moved[0].string()));
  EXPECT_THAT(log_.lines()[0], HasSubstr("empty preferences"));

  store->set_int("PlayerNo", 2);
  // Closing and reopening shows that the replacement is a sound file on disk, not just a store
  // that works while open.
  store.reset();
  EXPECT_EQ(open()->get_int("PlayerNo", 0), 2);
}

INSTANTIATE_TEST_SUITE_P(Damage, DamagedFileTest,
                         ::testing::Values(Damage{"Garbage",
                                                  [](const std::filesystem::path&) {
                                                    std::string s;
                                                    // A fixed pattern that starts with bytes 0 and 138,
                                                    // so it lacks SQLite's header text and is the same
                                                    // in each run.
                                                    for (int i = 0; i < 5000; ++i)
                                                      s += static_cast<char>((i * 7919) % 251);
                                                    return s;
                                                  }},
                                           Damage{"TruncatedDatabase",
                                                  [](const std::filesystem::path& scratch) {
                                                    std::string db = real_database(scratch);
                                                    // The header survives and still describes the whole
                                                    // database, but half of its pages are gone.
                                                    return db.substr(0, db.size() / 2);
                                                  }},
                                           Damage{"HeaderOnly",
                                                  [](const std::filesystem::path& scratch) {
                                                    // SQLite's header is 100 bytes long, so 60 bytes cut
                                                    // it short.
                                                    return real_database(scratch).substr(0, 60);
                                                  }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsStoreTest, MovesTheLogFilesAlongAndNeverOverwritesAnEarlierCopy) {
  write_file(
      file(),
      "first garbage, long enough to be read as a header ......................................");
  write_file(dir_ / "prefs.sqlite3-wal", "wal bytes");
  // The returned store is dropped at once and so closed, which frees the path for the second round
  // of garbage.
  open();
  write_file(
      file(),
      "second garbage, long enough to be read as a header .....................................");
  open();

  auto moved = moved_aside();
  ASSERT_EQ(moved.size(), 2u);
  std::vector<std::string> contents = {read_file(moved[0]), read_file(moved[1])};
  EXPECT_THAT(contents, ::testing::UnorderedElementsAre(HasSubstr("first"), HasSubstr("second")));
  // The names do not tell which copy came first, so the contents decide which one the log file
  // should accompany.
  auto first = contents[0].starts_with("first") ? moved[0] : moved[1];
  EXPECT_EQ(read_file(first.string() + "-wal"), "wal bytes");
}

TEST_F(PrefsStoreTest, FallsBackToMemoryWhenNoFileCanBeMade) {
  // A plain file stands where the folder should be, so creation fails whatever rights the user
  // has.
  write_file(dir_ / "not-a-folder", "x");
  auto store = PrefsStore::open(dir_ / "not-a-folder" / "prefs.sqlite3", log_);
  EXPECT_TRUE(store->in_memory());
  EXPECT_TRUE(logged("in memory"));
  store->set_int("DriftCount", 300);
  store->set_string("Quality", "Low");
  EXPECT_EQ(store->get_int("DriftCount", 100), 300);
  EXPECT_EQ(store->get_string("Quality", "High"), "Low");
}

// Locked by someone else is not damage: the file stays where it is.
TEST_F(PrefsStoreTest, LeavesALockedFileInPlace) {
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
  // The table makes this a valid database, and the open exclusive transaction holds the lock until
  // the COMMIT below, after the checks.
  ASSERT_EQ(sqlite3_exec(other, "CREATE TABLE t(x); BEGIN EXCLUSIVE; INSERT INTO t VALUES (1);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);

  auto store = open();
  EXPECT_TRUE(store->in_memory());
  EXPECT_TRUE(logged("locked"));
  EXPECT_TRUE(moved_aside().empty());
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
}

TEST_F(PrefsStoreTest, AFailedWriteIsLoggedAndTheGameGoesOn) {
  auto store = open();
  store->set_int("PlayerNo", 1);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
  // The table vanishes behind the open store's back, so its next write reaches a sound file that
  // has nowhere to put the value.
  ASSERT_EQ(sqlite3_exec(other, "DROP TABLE prefs", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);

  store->set_int("PlayerNo", 2);
  EXPECT_TRUE(logged("write of \"PlayerNo\" failed"));
  // Neither the old 1 nor the refused 2 comes back but the caller's default, so the store keeps no
  // copy of its own that could hide the loss.
  EXPECT_EQ(store->get_int("PlayerNo", 7), 7);
  EXPECT_TRUE(store->all().empty());
}

}  // namespace
}  // namespace dravoline

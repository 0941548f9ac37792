// The built program end to end: exit statuses and where its messages go.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "support/TempDir.h"

// POSIX leaves it to the program to declare this variable. It is passed on so that the child runs
// in the same environment as the tests.
extern char** environ;

namespace dravoline::test {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The status stays -1 when the program could not be started or was ended by a signal, so it never
// looks like a real exit status.
struct Ran {
  int status = -1;
  std::string out, err;
};

// Runs the program directly (no shell), its output captured in files of `dir`.
Ran run_program(const TempDir& dir, const std::vector<std::string>& args) {
  const std::string out = (dir / "stdout").string(), err = (dir / "stderr").string();
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  // Descriptors 1 and 2 are the child's stdout and stderr. Truncating matters because one test
  // runs the program several times in the same directory, and old output must not remain.
  posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<std::string> argv_s{DRAVOLINE_BINARY};
  argv_s.insert(argv_s.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers refer to the strings in argv_s, which must not change or grow after this. The
  // list is complete before the loop, and posix_spawn expects it to end with a null pointer.
  for (auto& a : argv_s) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  Ran ran;
  // Returns an error number instead of setting errno; zero means that the child was started.
  const int rc = posix_spawn(&pid, DRAVOLINE_BINARY, &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (rc != 0) return ran;
  int st = 0;
  // Waiting also makes sure that the output files are complete before they are read.
  if (waitpid(pid, &st, 0) == pid && WIFEXITED(st)) ran.status = WEXITSTATUS(st);
  ran.out = read_file(out);
  ran.err = read_file(err);
  return ran;
}

TEST(BinaryTest, BadOptionExitsTwoWithTheUsageOnStderr) {
  TempDir dir;
  const Ran r = run_program(dir, {"--bogus"});
  EXPECT_EQ(r.status, 2);
  EXPECT_THAT(r.err, HasSubstr("unknown option \"--bogus\""));
  EXPECT_THAT(r.err, HasSubstr("usage: dravoline"));
  EXPECT_THAT(r.out, IsEmpty());
}

TEST(BinaryTest, BadSettingExitsTwoNamingTheKey) {
  TempDir dir;
  const Ran r = run_program(dir, {"--headless", "--scenario", (dir / "none.scn").string(),
                                  "--data-dir", (dir / "data").string(), "--set", "store.hots=x"});
  // The scenario file was never written, and a missing one gives status 2 as well, so only the
  // message shows that the setting was refused first.
  EXPECT_EQ(r.status, 2);
  EXPECT_THAT(r.err, HasSubstr("unknown setting \"store.hots\""));
  // A store host that is no host name stops the start before anything opens an address.
  for (const char* host : {"store.host=", "store.host=play.example.org/store?x=1"}) {
    const Ran bad = run_program(dir, {"--headless", "--scenario", (dir / "none.scn").string(),
                                      "--data-dir", (dir / "data").string(), "--set", host});
    EXPECT_EQ(bad.status, 2) << host;
    EXPECT_THAT(bad.err, HasSubstr("\"store.host\" must be a host name")) << host;
  }
}

TEST(BinaryTest, RunsAScenarioFileHeadless) {
  TempDir dir;
  const auto scn = dir / "tiny.scn";
  // Three frames run before the snapshot, which is why its output line must say frame 3.
  write_file(scn, "# a tiny run\nframes 3\nexpect timescale = 1\nsnapshot done\n");
  const std::string data = (dir / "data").string();
  Ran r = run_program(dir, {"--headless", "--scenario", scn.string(), "--data-dir", data});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.out, HasSubstr("\"label\":\"done\""));
  EXPECT_THAT(r.out, HasSubstr("\"frame\":3"));
  EXPECT_TRUE(std::filesystem::exists(dir / "data" / "prefs.sqlite3"));

  write_file(scn, "frames 1\nexpect scene = NoSuchScene\n");
  r = run_program(dir, {"--headless", "--scenario", scn.string(), "--data-dir", data});
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err, HasSubstr(scn.string() + ":2: expect scene = NoSuchScene"));

  // The options are well formed but the file is not there, which counts as a bad start.
  r = run_program(dir,
                  {"--headless", "--scenario", (dir / "missing.scn").string(), "--data-dir", data});
  EXPECT_EQ(r.status, 2);
  EXPECT_THAT(r.err, HasSubstr("missing.scn"));
}

TEST(BinaryTest, HelpAndVersionGoToStdout) {
  TempDir dir;
  Ran r = run_program(dir, {"--help"});
  EXPECT_EQ(r.status, 0);
  // Help that was asked for goes to stdout with status 0, while the usage after a bad option goes
  // to stderr with status 2.
  EXPECT_THAT(r.out, HasSubstr("usage: dravoline"));
  r = run_program(dir, {"--version"});
  EXPECT_EQ(r.status, 0);
  EXPECT_THAT(r.out, HasSubstr("dravoline "));
}

}  // namespace
}  // namespace dravoline::test

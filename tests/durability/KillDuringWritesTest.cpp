// The game killed (SIGKILL) at random moments while it writes preferences, round after round on
// one data folder: after every kill each write the game reported is in the store (or a later
// write of the same key), the file passes SQLite's integrity check, and nothing was set aside.
//
// DRAVOLINE_KILLS sets the number of rounds (50 here, 1,000 from scripts/durability.sh);
// DRAVOLINE_KILL_SEED the seed of the moments, printed so a failure can be repeated.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "support/IntegrityCheck.h"
#include "support/TempDir.h"

extern char** environ;

namespace dravoline::test {
namespace {

constexpr int kWritesPerRound = 400;
constexpr int kKeys = 150;  // fewer keys than writes, so rounds overwrite each other's values

long env_or(const char* name, long def) {
  const char* v = std::getenv(name);
  return v && *v ? std::strtol(v, nullptr, 10) : def;
}

// Round r writes value r * 1,000,000 + n as its n-th write, to key "k(n mod kKeys)", and to a
// string key every tenth write; each write is followed by a line that reports it.
std::string writer_scenario(int round) {
  std::string s = "frames 1\n";
  for (int n = 0; n < kWritesPerRound; ++n) {
    const long v = round * 1000000L + n;
    const std::string key = "k" + std::to_string(n % kKeys);
    if (n % 10 == 0) {
      s += "set-pref s" + key + " string value " + std::to_string(v) + "\n";
      s += "say wrote s" + key + " " + std::to_string(v) + "\n";
    }
    s += "set-pref " + key + " int " + std::to_string(v) + "\n";
    s += "say wrote " + key + " " + std::to_string(v) + "\n";
  }
  return s;
}

// Every key's value as the store holds it, ints and strings as text.
std::map<std::string, std::string> stored(const std::filesystem::path& file) {
  std::map<std::string, std::string> out;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &st, nullptr) == SQLITE_OK)
      while (sqlite3_step(st) == SQLITE_ROW)
        out[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] =
            reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return out;
}

long number_in(const std::string& text) {
  const auto at = text.find_last_of(' ');
  return std::strtol(text.c_str() + (at == std::string::npos ? 0 : at + 1), nullptr, 10);
}

TEST(KillDuringWrites, EveryReportedWriteSurvivesAndTheFileStaysSound) {
  const long rounds = env_or("DRAVOLINE_KILLS", 50);
  const auto seed = static_cast<unsigned>(env_or("DRAVOLINE_KILL_SEED", 20261223));
  std::printf("%ld rounds, seed %u\n", rounds, seed);
  std::mt19937 rng(seed);
  TempDir dir;
  const auto data = dir / "data";
  const auto store = data / "prefs.sqlite3";
  std::map<std::string, long> reported;  // key → the last value the game said it wrote

  for (int round = 1; round <= rounds; ++round) {
    const auto scn = dir / "writer.scn";
    std::ofstream(scn) << writer_scenario(round);
    // Killed after a random number of reports: anywhere from before the first write to after
    // the last.
    const int kill_after = std::uniform_int_distribution<int>(0, kWritesPerRound + 40)(rng);

    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, out[1], 1);
    posix_spawn_file_actions_addclose(&files, out[0]);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args{DRAVOLINE_BINARY, "--headless", "--scene",    "RunnerTest",
                                  "--scenario",     scn.string(), "--data-dir", data.string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, DRAVOLINE_BINARY, &files, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&files);
    ::close(out[1]);

    FILE* in = ::fdopen(out[0], "r");
    char buf[256];
    int seen = 0;
    while (seen < kill_after && std::fgets(buf, sizeof buf, in)) {
      const std::string line(buf);
      if (line.rfind("wrote ", 0) != 0) continue;
      const auto key = line.substr(6, line.find(' ', 6) - 6);
      reported[key] = number_in(line);
      ++seen;
    }
    ::kill(pid, SIGKILL);
    std::fclose(in);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);

    if (!std::filesystem::exists(store) && reported.empty()) continue;  // killed before its open
    ASSERT_EQ(integrity_check(store), "ok") << "round " << round << ", killed after " << seen;
    const auto now = stored(store);
    for (const auto& [key, value] : reported) {
      auto it = now.find(key);
      ASSERT_NE(it, now.end()) << key << " lost in round " << round;
      // The reported value, or one written after it (the game ran on a little past the report).
      const long got = number_in(it->second);
      ASSERT_GE(got, value) << key << " in round " << round;
      ASSERT_LE(got / 1000000, round) << key;
    }
    for (const auto& e : std::filesystem::directory_iterator(data))
      ASSERT_EQ(e.path().filename().string().find("corrupt"), std::string::npos)
          << e.path() << " set aside in round " << round;
  }
}

}  // namespace
}  // namespace dravoline::test

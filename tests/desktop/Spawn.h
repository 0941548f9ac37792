#pragma once
// Runs a program with arguments (no shell) and waits for it; finds programs on $PATH.

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace dravoline::test {

inline std::string find_program(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    const std::size_t end = std::min(dirs.find(':', start), dirs.size());
    const std::filesystem::path candidate =
        std::filesystem::path(dirs.substr(start, end - start)) / name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    start = end + 1;
  }
  return {};
}

// The exit status, or -1 when the program could not be started or did not exit normally.
// `extra_env` entries ("NAME=VALUE") replace variables of the same name.
inline int run_program(const std::vector<std::string>& args,
                       const std::vector<std::string>& extra_env = {}) {
  std::vector<std::string> env_strings;
  for (char** e = environ; *e; ++e) {
    const std::string var(*e);
    const std::string name = var.substr(0, var.find('=') + 1);
    bool replaced = false;
    for (const auto& x : extra_env) replaced = replaced || x.starts_with(name);
    if (!replaced) env_strings.push_back(var);
  }
  for (const auto& e : extra_env) env_strings.push_back(e);
  std::vector<char*> env, argv;
  for (auto& s : env_strings) env.push_back(s.data());
  env.push_back(nullptr);
  std::vector<std::string> arg_copy = args;
  for (auto& s : arg_copy) argv.push_back(s.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), env.data()) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// For programs that open a window. The X11 and GL libraries keep a few hundred bytes until the
// process ends, and SDL unloads those libraries when it quits, so the leak reports name no module
// that a suppressions file could match. Leak checks are off there; address checks stay on.
inline std::string window_sanitizer_options() {
  const char* asan = std::getenv("ASAN_OPTIONS");
  return std::string("ASAN_OPTIONS=") + (asan && *asan ? std::string(asan) + ":" : "") +
         "detect_leaks=0";
}

}  // namespace dravoline::test

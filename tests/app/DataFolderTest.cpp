// Where the data folder and the pictures folder are found from the environment. The table's
// "@" stands for a fresh temporary home.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "app/Game.h"
#include "app/XdgDirs.h"
#include "support/TempDir.h"

namespace dravoline {
namespace {

// Sets variables for one test and puts back what was there.
class Environment {
 public:
  // Only the first call for a name records what was there, so setting the same name twice still
  // puts back the value from before the test. A null value removes the variable; an empty string
  // leaves it set but empty.
  void set(const std::string& name, const std::optional<std::string>& value) {
    if (!saved_.count(name)) {
      // The old value is copied into a string before setenv or unsetenv runs, because the pointer
      // from getenv may no longer be valid afterwards.
      const char* old = std::getenv(name.c_str());
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
  }
  // Variables that did not exist before the test are unset again, not left behind as empty
  // strings.
  ~Environment() {
    for (const auto& [name, value] : saved_)
      value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
  }

 private:
  // Null means the variable was not set at all, which differs from being set to "".
  std::map<std::string, std::optional<std::string>> saved_;
};

// Only the first "@" is replaced, and a string without one comes back unchanged: with the home
// /tmp/h, "@/Pictures" becomes "/tmp/h/Pictures" while "/fallback" stays as it is.
std::string with_home(std::string s, const std::filesystem::path& home) {
  if (const auto at = s.find('@'); at != std::string::npos) s.replace(at, 1, home.string());
  return s;
}

// One row of the table: the environment and files to set up, then the two folders expected. A null
// optional leaves its variable unset, whereas S("") sets it to an empty string.
struct FolderCase {
  const char* name;
  std::optional<std::string> xdg_data_home, xdg_config_home, xdg_pictures_dir;
  const char* user_dirs;  // XDG_PICTURES_DIR line of the config's user-dirs.dirs; null: no file
  bool home_pictures;     // ~/Pictures exists
  // Expected results, in which "@" is filled in as well. "/fallback" is the argument the test
  // hands to pictures_dir, so it marks the rows where nothing else named a folder.
  const char *data_dir, *pictures;
};
// GoogleTest prints the parameter of a failing case through this operator, so the row shows up by
// its name.
std::ostream& operator<<(std::ostream& o, const FolderCase& c) {
  return o << c.name;
}

class DataFolderCases : public testing::TestWithParam<FolderCase> {};

// The variables and files of a row are all in place before either function is called. env is
// declared after home, so it is destroyed first and the variables no longer name the temporary
// home when home's own destructor runs.
TEST_P(DataFolderCases, FollowsTheXdgRules) {
  const FolderCase& c = GetParam();
  test::TempDir home;
  Environment env;
  env.set("HOME", home.path().string());
  // Cleared so that a value in the shell that runs the tests cannot reach the functions under
  // test.
  env.set("DRAVOLINE_DATA_DIR", std::nullopt);
  // Null passes through as null, so env.set then removes the variable instead of writing an empty
  // one.
  auto at = [&](const std::optional<std::string>& v) {
    return v ? std::optional<std::string>(with_home(*v, home.path())) : std::nullopt;
  };
  env.set("XDG_DATA_HOME", at(c.xdg_data_home));
  env.set("XDG_CONFIG_HOME", at(c.xdg_config_home));
  env.set("XDG_PICTURES_DIR", at(c.xdg_pictures_dir));
  if (c.user_dirs) {
    // The file goes where the configuration is expected to be looked for: "@/cfg" puts it in cfg
    // under the temporary home, while an unset or relative XDG_CONFIG_HOME leaves it in .config
    // there.
    const auto config = c.xdg_config_home && c.xdg_config_home->starts_with("@")
                            ? std::filesystem::path(*at(c.xdg_config_home))
                            : home.path() / ".config";
    std::filesystem::create_directories(config);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before pictures_dir reads it. The comment and the desktop entry come first so that the
    // reader has to pass over lines that are not its own.
    std::ofstream(config / "user-dirs.dirs")
        << "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
        << c.user_dirs << "\n";
  }
  if (c.home_pictures) std::filesystem::create_directory(home.path() / "Pictures");

  EXPECT_EQ(default_data_dir(), std::filesystem::path(with_home(c.data_dir, home.path())));
  // Together the rows fix the order: an absolute XDG_PICTURES_DIR variable, then an absolute or
  // $HOME entry in user-dirs.dirs, then an existing ~/Pictures, then the argument. Relative values
  // are passed over, and Bilder is expected although the test never creates it.
  EXPECT_EQ(pictures_dir("/fallback"), std::filesystem::path(with_home(c.pictures, home.path())));
}

using S = std::optional<std::string>;
// The data folder is the absolute XDG_DATA_HOME plus "dravoline"; "data", "./x" and "" all give
// the same result as leaving it unset. The last argument names each case after its row, so row
// names must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Environments, DataFolderCases,
    testing::Values(
        FolderCase{
            "nothing_set", {}, {}, {}, nullptr, false, "@/.local/share/dravoline", "/fallback"},
        FolderCase{"absolute_data_home",
                   S("/srv/d"),
                   {},
                   {},
                   nullptr,
                   false,
                   "/srv/d/dravoline",
                   "/fallback"},
        FolderCase{"relative_data_home",
                   S("data"),
                   {},
                   {},
                   nullptr,
                   false,
                   "@/.local/share/dravoline",
                   "/fallback"},
        FolderCase{"dot_data_home",
                   S("./x"),
                   {},
                   {},
                   nullptr,
                   false,
                   "@/.local/share/dravoline",
                   "/fallback"},
        FolderCase{"empty_data_home",
                   S(""),
                   {},
                   {},
                   nullptr,
                   false,
                   "@/.local/share/dravoline",
                   "/fallback"},
        FolderCase{
            "home_pictures", {}, {}, {}, nullptr, true, "@/.local/share/dravoline", "@/Pictures"},
        FolderCase{"user_dirs_under_home",
                   {},
                   {},
                   {},
                   "XDG_PICTURES_DIR=\"$HOME/Bilder\"",
                   true,
                   "@/.local/share/dravoline",
                   "@/Bilder"},
        FolderCase{"user_dirs_absolute",
                   {},
                   {},
                   {},
                   "XDG_PICTURES_DIR=\"/media/pics\"",
                   false,
                   "@/.local/share/dravoline",
                   "/media/pics"},
        FolderCase{"user_dirs_relative",
                   {},
                   {},
                   {},
                   "XDG_PICTURES_DIR=\"pics\"",
                   true,
                   "@/.local/share/dravoline",
                   "@/Pictures"},
        FolderCase{"config_home_elsewhere",
                   {},
                   S("@/cfg"),
                   {},
                   "XDG_PICTURES_DIR=\"$HOME/Shots\"",
                   false,
                   "@/.local/share/dravoline",
                   "@/Shots"},
        FolderCase{"relative_config_home",
                   {},
                   S("cfg"),
                   {},
                   nullptr,
                   false,
                   "@/.local/share/dravoline",
                   "/fallback"},
        FolderCase{"pictures_variable",
                   {},
                   {},
                   S("/tmp/p"),
                   "XDG_PICTURES_DIR=\"$HOME/Bilder\"",
                   true,
                   "@/.local/share/dravoline",
                   "/tmp/p"},
        FolderCase{"relative_pictures_variable",
                   {},
                   {},
                   S("p"),
                   nullptr,
                   true,
                   "@/.local/share/dravoline",
                   "@/Pictures"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dravoline

// Where the game finds its data: beside the program (../share/dravoline), then the build tree,
// then $DRAVOLINE_ASSETS; a folder counts when it holds settings.json, and with none the
// message names every place looked at. Real folders, laid out as an install and a checkout are.

#include <gmock/gmock.h>

#include <filesystem>
#include <string>

#include "platform/core/Assets.h"
#include "support/TempDir.h"

namespace dravoline::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

struct Case {
  const char* name;
  bool installed;     // prefix/share/dravoline holds the data (else it is an empty folder)
  bool build_tree;    // the build tree's assets/ holds the data (else it is not there at all)
  bool env_set;       // $DRAVOLINE_ASSETS names a folder
  bool env_data;      // ...which holds the data
  const char* found;  // "installed", "build tree", "env", or null for none
};

TEST(AssetsTest, TriesBesideTheProgramThenTheBuildTreeThenTheVariable) {
  const Case cases[] = {
      {"an install wins over the rest", true, true, true, true, "installed"},
      {"a build without an install", false, true, true, true, "build tree"},
      {"a moved build: only the variable", false, false, true, true, "env"},
      {"nothing anywhere, the variable unset", false, false, false, false, nullptr},
      {"the variable names a folder without data", false, false, true, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir root;
    const fs::path program = root / "prefix/bin/dravoline";
    fs::create_directories(program.parent_path());
    write_file(program, "");
    const fs::path installed = root / "prefix/share/dravoline";
    fs::create_directories(installed);
    if (c.installed) write_file(installed / "settings.json", "{}");
    const fs::path tree = root / "src/assets";
    if (c.build_tree) {
      fs::create_directories(tree);
      write_file(tree / "settings.json", "{}");
    }
    const fs::path env = root / "elsewhere";
    fs::create_directories(env);
    if (c.env_data) write_file(env / "settings.json", "{}");

    const auto places =
        asset_places(program, "../share/dravoline", tree, c.env_set ? env.c_str() : nullptr);
    if (c.found) {
      const fs::path want = std::string(c.found) == "installed"    ? installed
                            : std::string(c.found) == "build tree" ? tree
                                                                   : env;
      EXPECT_EQ(find_assets(places), want);
      continue;
    }
    try {
      find_assets(places);
      ADD_FAILURE() << "found data where there is none";
    } catch (const AssetsNotFound& e) {
      const std::string what = e.what();
      EXPECT_THAT(what,
                  HasSubstr(installed.string() + " (beside the program " + program.string() + ")"));
      EXPECT_THAT(what, HasSubstr(tree.string() + " (the build tree)"));
      EXPECT_THAT(what, HasSubstr(c.env_set ? env.string() + " ($DRAVOLINE_ASSETS)"
                                            : std::string("$DRAVOLINE_ASSETS (not set)")));
      EXPECT_THAT(what, HasSubstr("settings.json"));
    }
  }
}

// A build made for packaging leaves the build tree out, and an unknown program file still
// shows as a place in the message.
TEST(AssetsTest, APlaceLeftOutIsNotListedAndAnUnknownProgramIsSaidSo) {
  const auto places = asset_places({}, "../share/dravoline", {}, "");
  ASSERT_EQ(places.size(), 2u);
  EXPECT_TRUE(places[0].dir.empty());
  EXPECT_THAT(places[0].what, HasSubstr("could not be told"));
  EXPECT_EQ(places[1].what, "$DRAVOLINE_ASSETS (not set)");
}

// This test program finds the checkout's data, as every test does.
TEST(AssetsTest, ATestProgramFindsTheSourceTreesData) {
  EXPECT_TRUE(fs::is_regular_file(assets_file("settings.json")));
  EXPECT_EQ(program_file().filename(), "test_core");
}

}  // namespace
}  // namespace dravoline::test

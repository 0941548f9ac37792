// The house rules on includes, read from the source tree: which folder of src/ may include which
// (the layering DESIGN.md's "Rules of the house" describes), and which folders alone may include
// the third-party libraries that the engine wraps. A broken rule fails with the file, the line
// and the edge.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace dravoline {
namespace {

namespace fs = std::filesystem;

struct Folder {
  std::string_view name;
  std::vector<std::string_view> may_include;  // besides itself
};

// The folders of src/, lowest first; platform/ is the engine and its kits as one.
const std::vector<Folder>& folder_table() {
  static const std::vector<Folder> table{
      {"platform", {}},
      {"desktop", {"platform"}},
      {"progress", {"platform"}},
      {"promo", {"platform", "progress"}},
      {"ads", {"platform", "progress"}},
      {"menu", {"platform", "progress", "ads", "promo"}},
      {"world", {"platform", "progress"}},
      {"missions", {"platform", "progress", "ads", "promo"}},
      {"gameplay", {"platform", "progress", "ads", "promo", "world", "missions"}},
      {"scenes", {"platform", "progress", "ads", "promo", "world", "missions", "gameplay", "menu"}},
      {"app",
       {"platform", "desktop", "progress", "ads", "promo", "menu", "world", "missions", "gameplay",
        "scenes"}},
  };
  return table;
}

// The game folders include no third-party header of any kind: only the standard library's
// (a name without a dot or a slash) in angle brackets, the rest through platform/.
constexpr std::string_view kGameFolders[] = {"progress", "menu",  "gameplay", "missions",
                                             "world",    "promo", "ads",      "scenes"};

struct Library {
  std::string_view name;
  std::vector<std::string_view> headers;  // a header name starting so is the library's
  std::string_view home;                  // the one place under src/ that includes it
};

const std::vector<Library>& library_table() {
  static const std::vector<Library> table{
      {"Bullet",
       {"btBullet", "BulletCollision/", "BulletDynamics/", "LinearMath/"},
       "platform/physics/"},
      {"SQLite", {"sqlite3"}, "platform/store/"},
      {"curl", {"curl/"}, "platform/net/"},
      {"libpng", {"png.h"}, "platform/net/"},
      {"libjpeg-turbo", {"turbojpeg.h", "jpeglib.h"}, "platform/net/"},
      {"SDL", {"SDL2/", "SDL.h", "SDL_"}, "desktop/"},
      {"OpenGL", {"epoxy/", "GL/"}, "desktop/"},
  };
  return table;
}

const Folder* folder_named(std::string_view name) {
  for (const Folder& f : folder_table())
    if (f.name == name) return &f;
  return nullptr;
}

std::string_view first_part(std::string_view path) {
  return path.substr(0, path.find('/'));
}

bool starts_with(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

// What breaks the rules in one file of src/ (`path` relative to src/), one line each:
// "PATH:LINE: ...". `in_src` tells whether a quoted include names a file of src/.
std::vector<std::string> check_file(std::string_view path, const std::string& text,
                                    const std::function<bool(const std::string&)>& in_src) {
  std::vector<std::string> broken;
  const std::string_view from = first_part(path);
  const Folder* folder = folder_named(from);
  const bool game =
      std::find(std::begin(kGameFolders), std::end(kGameFolders), from) != std::end(kGameFolders);
  static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::istringstream lines(text);
  std::string line;
  for (int n = 1; std::getline(lines, line); ++n) {
    std::smatch m;
    if (!std::regex_search(line, m, include)) continue;
    const std::string header = m[2];
    const std::string where = std::string(path) + ":" + std::to_string(n) + ": ";
    if (m[1] == "\"") {
      if (!in_src(header)) {
        broken.push_back(where + "\"" + header +
                         "\" is no file of src/ (quoted includes are written from src/)");
        continue;
      }
      const std::string_view to = first_part(header);
      if (!folder) continue;  // reported once for the whole folder
      const bool allowed =
          to == from || std::find(folder->may_include.begin(), folder->may_include.end(), to) !=
                            folder->may_include.end();
      if (!allowed)
        broken.push_back(where + "includes \"" + header + "\": " + std::string(from) + "/ -> " +
                         std::string(to) + "/ is not an allowed edge");
      continue;
    }
    bool library = false;
    for (const Library& lib : library_table())
      for (std::string_view h : lib.headers)
        if (starts_with(header, h)) {
          library = true;
          if (!starts_with(path, lib.home))
            broken.push_back(where + "includes <" + header + ">: " + std::string(lib.name) +
                             " stays inside src/" + std::string(lib.home));
        }
    if (game && !library && header.find_first_of("./") != std::string::npos)
      broken.push_back(where + "includes <" + header + ">: " + std::string(from) +
                       "/ includes the standard library only (the rest through platform/)");
  }
  return broken;
}

const fs::path kSrc = DRAVOLINE_SOURCE_DIR;

bool is_source(const fs::path& p) {
  const std::string ext = p.extension().string();
  return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc" || ext == ".inl";
}

std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(HouseRules, EveryFolderOfSrcHasARow) {
  for (const auto& entry : fs::directory_iterator(kSrc)) {
    if (!entry.is_directory()) continue;
    const std::string name = entry.path().filename().string();
    EXPECT_NE(folder_named(name), nullptr)
        << "src/" << name
        << " is missing from the house rules (tests/house/HouseRulesTest.cpp, DESIGN.md)";
  }
}

TEST(HouseRules, EveryIncludeOfSrcKeepsToTheTable) {
  const auto in_src = [](const std::string& header) { return fs::is_regular_file(kSrc / header); };
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(kSrc)) {
    if (!entry.is_regular_file() || !is_source(entry.path())) continue;
    ++files;
    const std::string path = fs::relative(entry.path(), kSrc).generic_string();
    for (const std::string& b : check_file(path, read(entry.path()), in_src))
      ADD_FAILURE() << "src/" << b;
  }
  EXPECT_GT(files, 200) << "the walk found the tree at " << kSrc;
}

// The checker on lines of its own: each case a file, a line and whether it breaks a rule.
TEST(HouseRules, TheCheckerTellsAllowedEdgesFromWrongOnes) {
  const auto in_src = [](const std::string& header) { return header.find('/') != 0; };
  struct Case {
    std::string_view file;
    std::string line;
    bool broken;
  };
  const Case cases[] = {
      {"world/FlyCamSwitch.cpp", "#include \"gameplay/canvas_handler.h\"", true},
      {"missions/Timer.cpp", "#include \"gameplay/canvas_handler.h\"", true},
      {"missions/Timer.cpp", "#include \"world/PlayLink.h\"", true},
      {"platform/core/Engine.cpp", "#include \"progress/PrefKeys.h\"", true},
      {"desktop/UiRenderer.cpp", "#include \"scenes/UiBuilder.h\"", true},
      {"scenes/GamePlayScene.cpp", "#include \"desktop/UiLayout.h\"", true},
      {"gameplay/canvas_handler.cpp", "  #  include \"missions/Water_behave.h\"", false},
      {"gameplay/canvas_handler.cpp", "#include \"world/policeSirens.h\"", false},
      {"scenes/GamePlayScene.cpp", "#include \"gameplay/canvas_handler.h\"", false},
      {"app/DesktopRun.cpp", "#include \"desktop/DesktopFrontEnd.h\"", false},
      {"missions/fuel.cpp", "#include \"ads/AdmobManager.h\"", false},
      {"missions/fuel.cpp", "#include <btBulletDynamicsCommon.h>", true},
      {"platform/core/Engine.cpp", "#include <btBulletDynamicsCommon.h>", true},
      {"platform/physics/PhysicsWorld.cpp", "#include <btBulletDynamicsCommon.h>", false},
      {"app/main.cpp", "#include <SDL2/SDL.h>", true},
      {"desktop/SdlAudio.h", "#include <SDL2/SDL.h>", false},
      {"promo/Vrel_Manager.cpp", "#include <curl/curl.h>", true},
      {"menu/MainMenu_handler.cpp", "#include <sqlite3.h>", true},
      {"world/FlyCam.cpp", "#include <glm/glm.hpp>", true},
      {"world/FlyCam.cpp", "#include <algorithm>", false},
      {"app/ScenarioHooks.h", "#include <nlohmann/json.hpp>", false},
      {"gameplay/canvas_handler.h", "#include \"/usr/include/stdio.h\"", true},
      {"gameplay/canvas_handler.h", "// #include \"gameplay/canvas_handler.h\" is fine here",
       false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(check_file(c.file, c.line + "\n", in_src).size(), c.broken ? 1u : 0u)
        << c.file << ": " << c.line;
  // The line and the edge are named.
  const auto broken =
      check_file("world/A.cpp", "\n#include \"gameplay/canvas_handler.h\"\n", in_src);
  ASSERT_EQ(broken.size(), 1u);
  EXPECT_EQ(broken[0],
            "world/A.cpp:2: includes \"gameplay/canvas_handler.h\": world/ -> gameplay/ is not an "
            "allowed edge");
}

}  // namespace
}  // namespace dravoline

// The missions file: numbers out of range are errors that name the file and the member, as in the
// city file.

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "platform/core/Assets.h"
#include "platform/core/JsonFile.h"
#include "scenes/MissionData.h"

namespace dravoline {
namespace {

struct BadMissions {
  const char* change;  // text of the good file to replace (its first occurrence)
  std::string with;
  const char* message;
};

TEST(MissionData, NumbersOutOfRangeNameTheFileAndTheMember) {
  std::ifstream in(assets_file("missions.json"));
  const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string long_route = "[70, -138]";
  for (int i = 0; i < 1000; ++i) long_route += ", [70, -138]";
  const BadMissions cases[] = {
      {"\"target\": 13", "\"target\": 4294967309", "missions[0].target: must be a whole number"},
      {"\"allowance\": 58", "\"allowance\": 1e400", ":11: not valid JSON"},
      {"\"allowance\": 58", "\"allowance\": 58.5", "missions[0].timer.allowance: expected a whole"},
      {"\"speed_kmh\": 38", "\"speed_kmh\": 1e30", "missions[2].opponent.speed_kmh: must be from"},
      {"[70, -138]", "[1e39, -138]", "missions[2].opponent.route[0][0]: must be from -100000"},
      {"[70, -138]", long_route, "missions[2].opponent.route: expected at most 1000 entries"},
  };
  const auto file = std::filesystem::temp_directory_path() /
                    ("dravoline-bad-missions-" + std::to_string(::getpid()) + ".json");
  EXPECT_NO_THROW(load_missions(assets_file("missions.json")));
  for (const BadMissions& c : cases) {
    std::string text = good;
    const auto at = text.find(c.change);
    ASSERT_NE(at, std::string::npos) << c.change;
    text.replace(at, std::string(c.change).size(), c.with);
    std::ofstream(file) << text;
    try {
      load_missions(file);
      ADD_FAILURE() << "accepted: " << c.with.substr(0, 80);
    } catch (const DataError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find(file.string()), std::string::npos) << what;
      EXPECT_NE(what.find(c.message), std::string::npos) << "got: " << what;
    }
  }
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace dravoline

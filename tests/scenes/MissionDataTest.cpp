// The missions file: numbers out of range are errors that name the file and the member, as in the
// city file.

#include <gtest/gtest.h>

#include "platform/core/Assets.h"
#include "scenes/MissionData.h"
#include "support/DataEdits.h"

namespace dravoline {
namespace {

TEST(MissionData, NumbersOutOfRangeNameTheFileAndTheMember) {
  std::string long_route = "[70, -138]";
  for (int i = 0; i < 1000; ++i) long_route += ", [70, -138]";
  const test::DataEdit cases[] = {
      {"\"target\": 13", "\"target\": 4294967309", "missions[0].target: must be a whole number"},
      {"\"allowance\": 58", "\"allowance\": 1e400", ":11: not valid JSON"},
      {"\"allowance\": 58", "\"allowance\": 58.5", "missions[0].timer.allowance: expected a whole"},
      {"\"speed_kmh\": 38", "\"speed_kmh\": 1e30", "missions[2].opponent.speed_kmh: must be from"},
      {"[70, -138]", "[1e39, -138]", "missions[2].opponent.route[0][0]: must be from -100000"},
      {"[70, -138]", long_route, "missions[2].opponent.route: expected at most 1000 entries"},
  };
  EXPECT_NO_THROW(load_missions(assets_file("missions.json")));
  test::expect_edits_refused("missions.json", cases,
                             [](const std::filesystem::path& f) { load_missions(f); });
}

}  // namespace
}  // namespace dravoline

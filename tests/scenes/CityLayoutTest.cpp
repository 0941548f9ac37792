/*
 * Checks the city file from both sides: the shipped file must load and build the objects that are
 * looked up by name, and edited copies must be refused with a message that says where the fault
 * is. The first test takes the data through load_city_layout() and then build_city(); the second
 * stops at loading, so the errors it expects come from the loader, before any object exists.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/JsonFile.h"
#include "scenes/CityBuilder.h"
#include "scenes/CityLayout.h"
#include "support/DataEdits.h"
#include "support/GameFixture.h"

namespace dravoline {
namespace {

TEST(CityLayout, TheShippedCityLoadsAndBuildsEveryNamedPlace) {
  const CityLayout layout = load_city_layout(assets_file("city.json"));
  Engine e;
  e.begin_batch();
  const CityObjects city = build_city(e, layout);
  e.end_batch();
  // The names count from different bases: for i = 0 they are M_Assign_obj0, MStartPoint1 and M 1
  // Environment.
  for (int i = 0; i < 10; ++i) {
    EXPECT_NE(e.find("M_Assign_obj" + std::to_string(i)), nullptr) << i;
    EXPECT_NE(e.find("MStartPoint" + std::to_string(i + 1)), nullptr) << i;
    // Mission environments wait, inactive, for their missions.
    EXPECT_FALSE(city.environments[static_cast<std::size_t>(i)]->active_self());
    EXPECT_EQ(city.environments[static_cast<std::size_t>(i)]->name(),
              "M " + std::to_string(i + 1) + " Environment");
  }
  for (const char* zone : {"1", "2", "3"}) EXPECT_NE(e.find(zone), nullptr) << zone;
  EXPECT_NE(e.find("trackStartPoint2"), nullptr);
  EXPECT_NE(e.find("trackExitPoint0"), nullptr);
  EXPECT_NE(city.water, nullptr);
}

// Each copy ends with a comma, the last one too: two copies of x give "x,x,". The result therefore
// fits right after an opening bracket only when the array already has entries to follow it.
std::string many(const std::string& entry, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += entry + ",";
  return out;
}

TEST(CityLayout, ABrokenFileNamesTheFileAndWhatIsWrong) {
  // Each row holds a text of the shipped file, its replacement and a part of the expected message.
  // 4294967297 is 2^32 + 1 and would wrap to 1 in 32 bits, a legal block count, so the range must
  // be checked before narrowing. In the same way 4294967296 would wrap to 0, and 1e39 is too large
  // for a float. A block size of 60000 over 5 blocks spans 300 km. The 1000 added ramps join the 3
  // shipped ones, hence 1003.
  const test::DataEdit cases[] = {
      {"\"block_size\": 70", "\"block_size\": -70", "grid.block_size: must be greater than 0"},
      {"\"blocks_x\": 5", "\"blocks_x\": \"five\"", "grid.blocks_x: expected a whole number"},
      {"\"missions\": [", "\"missions\": [[1, 2, 3], ",
       "missions: expected exactly 10 start zones"},
      {"\"squares\": [", "\"squares\": [[9, 9], ", "squares[0]: names a block outside the grid"},
      {"\"quay_z\": -270", "\"quay_z\": 0", "harbour.quay_z: must lie south of the streets"},
      {"\"grid\": {", "\"grid\": {,", ":3: not valid JSON"},
      {"[-460, 0.5, 70, 0]", "[-420, 0.5, 60, 0]",
       "tracks[0].entry: faces the island; it must point along its lane"},
      {"[380, 0.5, -120, 0]", "[380, 0.5, -120, 90]",
       "tracks[1].entry: faces the island; it must point along its lane"},
      {"[70, 0.5, 460, 90]", "[100, 0.5, 420, 90]",
       "tracks[2].entry: must lie in the lane between the island and the fence"},
      // Numbers out of range: never cut short, wrapped round or turned into infinity.
      {"\"squares\": [", "\"squares\": [[1e20, 0], ", "squares[0][0]: expected a whole number"},
      {"\"squares\": [", "\"squares\": [[0, 4294967296], ",
       "squares[0][1]: must be a whole number from"},
      {"\"squares\": [", "\"squares\": [[0, 0], [0, 0], ",
       "squares[1]: names a block that is already a square"},
      {"\"blocks_x\": 5", "\"blocks_x\": 4294967297",
       "grid.blocks_x: must be a whole number from 1 to 100"},
      {"\"blocks_x\": 5", "\"blocks_x\": 2000",
       "grid.blocks_x: must be a whole number from 1 to 100"},
      {"\"block_size\": 70", "\"block_size\": 60000",
       "grid: reaches more than 100 km from the origin"},
      {"\"origin\": [-230, 0, -230]", "\"origin\": [-1e39, 0, -230]",
       "grid.origin[0]: must be from -100000 to 100000"},
      {"\"seed\": 20261223", "\"seed\": 1e3", "buildings.seed: expected a whole number"},
      {"\"height\": 2.4}", "\"height\": 1e300}", "ramps[0].height: must be from"},
      {"\"yaw\": 180", "\"yaw\": 1e30", "ramps[2].yaw: must be from -360 to 360"},
      {"\"ramps\": [",
       "\"ramps\": [" +
           many(R"({"position": [0, 0, 0], "yaw": 0, "length": 14, "width": 9, "height": 2})",
                1000),
       "ramps: expected at most 1000 entries, found 1003"},
      {"\"fires\": [", "\"fires\": [" + many("[0, 0, 0]", 1000),
       "fires: expected at most 1000 entries"},
  };
  // The first texts must stay in step with city.json: changing a value there, such as the seed,
  // means changing its row here.
  test::expect_edits_refused("city.json", cases,
                             [](const std::filesystem::path& f) { load_city_layout(f); });
}

}  // namespace
}  // namespace dravoline

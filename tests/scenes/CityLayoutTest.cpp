#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/JsonFile.h"
#include "scenes/CityBuilder.h"
#include "scenes/CityLayout.h"
#include "support/GameFixture.h"

namespace dravoline {
namespace {

TEST(CityLayout, TheShippedCityLoadsAndBuildsEveryNamedPlace) {
  const CityLayout layout = load_city_layout(assets_file("city.json"));
  Engine e;
  e.begin_batch();
  const CityObjects city = build_city(e, layout);
  e.end_batch();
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

struct BadCity {
  const char* change;  // text of the good file to replace
  const char* with;
  const char* message;
};

TEST(CityLayout, ABrokenFileNamesTheFileAndWhatIsWrong) {
  std::ifstream in(assets_file("city.json"));
  const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const BadCity cases[] = {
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
  };
  const auto file = std::filesystem::temp_directory_path() / "dravoline-bad-city.json";
  for (const BadCity& c : cases) {
    std::string text = good;
    const auto at = text.find(c.change);
    ASSERT_NE(at, std::string::npos) << c.change;
    text.replace(at, std::string(c.change).size(), c.with);
    std::ofstream(file) << text;
    try {
      load_city_layout(file);
      ADD_FAILURE() << "accepted: " << c.with;
    } catch (const DataError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find(file.string()), std::string::npos) << what;
      EXPECT_NE(what.find(c.message), std::string::npos) << what;
    }
  }
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace dravoline

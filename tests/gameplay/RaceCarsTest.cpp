// The play scene's race cars on real physics: let loose together in each handling mode, every
// one of them drives a full lap of its route in its own lane, at a racing pace, without ever
// standing still, meeting another or having to back out of anywhere.

#include <gtest/gtest.h>

#include <string>

#include "support/PlayFixture.h"
#include "support/RaceRun.h"

namespace dravoline {
namespace {

using test::PlayFixture;

class RaceCars : public ::testing::TestWithParam<int> {};

TEST_P(RaceCars, EachDrivesAFullLapAtPaceWithoutStoppingOrMeetingAnother) {
  PlayFixture fx;
  const auto runs = test::race(fx, GetParam(), 100);
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const test::RaceCarRun& r = runs[i];
    SCOPED_TRACE("RaceCar" + std::to_string(i + 1));
    EXPECT_GT(r.lap_s, 0) << "reached " << r.reached << " waypoints";
    EXPECT_GT(r.metres_per_minute(), 700);
    EXPECT_LT(r.longest_still_s, 2);
    EXPECT_GT(r.closest_m, 4) << "lanes 6 m apart";
    EXPECT_EQ(r.recoveries, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, RaceCars,
                         ::testing::Values(VehicleSettings::drift, VehicleSettings::simulator,
                                           VehicleSettings::fun),
                         [](const auto& info) { return "mode" + std::to_string(info.param); });

}  // namespace
}  // namespace dravoline

// The scripted players that the drift missions' time allowances are measured with (the figures
// come from bench/bench_drift_drivers): in the city the good player earns at least twice what
// the average one does, and the average one earns a believable rate, on real physics.

#include <gtest/gtest.h>

#include "app/autodrive/AverageDriver.h"
#include "app/autodrive/GoodDriver.h"
#include "platform/core/Assets.h"
#include "scenes/CityLayout.h"
#include "support/CityCourses.h"
#include "support/DriftRun.h"
#include "support/PlayFixture.h"

namespace dravoline {
namespace {

using namespace test;
using namespace autodrive;

constexpr double kSeconds = 90;

TEST(DriftDrivers, TheGoodPlayerEarnsAtLeastTwiceWhatTheAverageOneDoes) {
  const CityCourses city = CityCourses::of(load_city_layout(assets_file("city.json")));
  DriftRun average, good;
  {
    PlayFixture fx;
    fx.seconds(2.2);
    CarController& car = put_car(fx, city.block_start(), city.block_start_yaw());
    AverageDriver driver(city.block);
    average = drive(fx, car, driver, kSeconds);
    // A slide every 8 to 9 seconds.
    EXPECT_GE(driver.slides(), 9);
    EXPECT_LE(driver.slides(), 12);
  }
  {
    PlayFixture fx;
    fx.seconds(2.2);
    CarController& car = put_car(fx, city.square_start(), city.square_start_yaw());
    GoodDriver driver(city.square, city.square_radius);
    good = drive(fx, car, driver, kSeconds);
  }
  EXPECT_GT(average.rate(), 4);
  EXPECT_LT(average.rate(), 12);
  EXPECT_GE(good.points(), 2 * average.points());
  // Neither got stuck against anything on the way.
  EXPECT_GT(average.min_kmh, 25);
  EXPECT_GT(good.min_kmh, 25);
}

}  // namespace
}  // namespace dravoline

// The drift tracks on real physics: a car put on a track's entry point has a clear lane ahead of
// it and can drive round the island and back.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/autodrive/LapDriver.h"
#include "support/DriftRun.h"
#include "support/PlayFixture.h"
#include "support/TrackShape.h"

namespace dravoline {
namespace {

using autodrive::CarView;
using autodrive::LapDriver;
using test::PlayFixture;
using test::TrackShape;

// The closest the car came to the island and to the fence, metres from its centre.
struct Clearance {
  const TrackShape& track;
  float island = 1e9f, fence = 1e9f;
  void see(const CarView& car) {
    island = std::min(island, track.island_gap(car.position));
    fence = std::min(fence, track.fence_gap(car.position));
  }
};
constexpr float kCarReach = 3;  // from the car's centre to its farthest corner, and a little

TEST(DriftTracks, FullThrottleFromEachEntryRunsFreeAlongTheLane) {
  for (int i = 0; i < 3; ++i) {
    PlayFixture fx;
    fx.seconds(2.2);
    const TrackShape t = TrackShape::of(fx.engine(), i);
    CarController& car = test::put_car(fx, t.entry, t.entry_yaw);
    Clearance near{t};
    float slowest = 1e9f;
    car.set_external_input({1, 0, 0, 0});
    for (int f = 0; f < 60 * 6; ++f) {
      fx.frames(1);
      const CarView now = CarView::of(car, fx.engine().time().time());
      near.see(now);
      if (f > 60 * 3) slowest = std::min(slowest, now.speed_kmh);
    }
    const Vec3 moved = car.object().position() - t.entry;
    // Six seconds from rest: nothing in the way, still speeding up (a stop against the island
    // leaves it a few metres on, at rest).
    EXPECT_GT(glm::length(Vec2(moved.x, moved.z)), 45) << "track " << i;
    EXPECT_GT(slowest, 30) << "track " << i;
    EXPECT_GT(car.speed_kmh(), 60) << "track " << i;
    EXPECT_GT(near.island, kCarReach) << "track " << i;
    EXPECT_GT(near.fence, kCarReach) << "track " << i;
  }
}

TEST(DriftTracks, ALapRoundEachIslandComesBackToTheEntry) {
  for (int i = 0; i < 3; ++i) {
    PlayFixture fx;
    fx.seconds(2.2);
    const TrackShape t = TrackShape::of(fx.engine(), i);
    CarController& car = test::put_car(fx, t.entry, t.entry_yaw);
    LapDriver lap(LapDriver::round_island(t.centre, t.island_half, t.fence_half));
    Clearance near{t};
    float slowest = 1e9f;
    double seconds = 0;
    for (; seconds < 60 && lap.travelled() < lap.length(); seconds += 1.0 / 60) {
      const CarView now = CarView::of(car, fx.engine().time().time());
      car.set_external_input(lap.next(now));
      fx.frames(1);
      near.see(now);
      if (seconds > 5) slowest = std::min(slowest, now.speed_kmh);
    }
    ASSERT_GE(lap.travelled(), lap.length()) << "track " << i << ": no lap in a minute";
    EXPECT_LT(seconds, 45) << "track " << i;
    const Vec3 off = car.object().position() - t.entry;
    EXPECT_LT(glm::length(Vec2(off.x, off.z)), 6) << "track " << i;
    EXPECT_GT(slowest, 20) << "track " << i << ": it got stuck";
    EXPECT_GT(near.island, kCarReach) << "track " << i;
    EXPECT_GT(near.fence, kCarReach) << "track " << i;
  }
}

}  // namespace
}  // namespace dravoline

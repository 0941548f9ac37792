// The run's seed: a player's starts in the window each draw their own, headless runs repeat.

#include <gtest/gtest.h>

#include "app/Game.h"
#include "support/TempDir.h"

namespace dravoline::test {
namespace {

std::uint64_t seed_of(bool headless) {
  TempDir dir;
  GameOptions options;
  options.data_dir = dir.path();
  options.headless = headless;
  return Game(options).engine().run_seed();
}

TEST(GameSeed, AWindowedStartDrawsItsOwnSeedAndAHeadlessOneKeepsTheFixedSeed) {
  const std::uint64_t a = seed_of(false), b = seed_of(false);
  EXPECT_NE(a, b);
  EXPECT_NE(a, 0u);
  EXPECT_EQ(seed_of(true), 0u);
  EXPECT_EQ(seed_of(true), seed_of(true));
}

}  // namespace
}  // namespace dravoline::test

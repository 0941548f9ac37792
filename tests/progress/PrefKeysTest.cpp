/*
 * Pins the exact preference keys built from a zero-based number, because a changed key would no
 * longer find the progress already saved under it.
 */
#include "progress/PrefKeys.h"

#include <gtest/gtest.h>

#include <string>

namespace dravoline::progress {
namespace {

// One number with the four keys expected for it; the car and star keys count from one, the other
// two from zero.
struct KeyCase {
  int n;
  const char* buy_car;
  const char* star;
  const char* track;
  const char* ad_slot;
};

class KeyBuilderTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyBuilderTest, BuildsTheExactKey) {
  const KeyCase& c = GetParam();
  EXPECT_EQ(buy_car_key(c.n), c.buy_car);
  EXPECT_EQ(star_key(c.n), c.star);
  EXPECT_EQ(track_key(c.n), c.track);
  EXPECT_EQ(ad_slot_key(c.n), c.ad_slot);
}

// 9 is the telling case: it gives buyCar10 but TrackNo 9.
INSTANTIATE_TEST_SUITE_P(
    Numbers, KeyBuilderTest,
    ::testing::Values(KeyCase{0, "buyCar1", "StarM1", "TrackNo 0", "Vrel_ADSlot_0"},
                      KeyCase{1, "buyCar2", "StarM2", "TrackNo 1", "Vrel_ADSlot_1"},
                      KeyCase{9, "buyCar10", "StarM10", "TrackNo 9", "Vrel_ADSlot_9"},
                      KeyCase{10, "buyCar11", "StarM11", "TrackNo 10", "Vrel_ADSlot_10"},
                      KeyCase{19, "buyCar20", "StarM20", "TrackNo 19", "Vrel_ADSlot_19"}),
    [](const auto& info) { return std::to_string(info.param.n); });

}  // namespace
}  // namespace dravoline::progress

#include "desktop/CursorPolicy.h"

#include <gtest/gtest.h>

namespace dravoline {
namespace {

struct Step {
  double dt;
  bool driving, moved, shown;
};

TEST(CursorPolicy, HidesWhileDrivingUntilTheMouseMoves) {
  CursorPolicy cursor;
  const Step steps[] = {
      {0.016, false, false, true},  // the garage
      {0.016, true, false, false},  // driving, the mouse still: hidden at once
      {0.016, true, true, true},    // the mouse moves
      {2.9, true, false, true},     // shown for a few seconds
      {0.2, true, false, false},    // then hidden again
      {0.016, false, false, true},  // a panel comes up
      {10, false, false, true},    {0.016, true, false, false},
  };
  int i = 0;
  for (const Step& s : steps) EXPECT_EQ(cursor.update(s.dt, s.driving, s.moved), s.shown) << i++;
}

}  // namespace
}  // namespace dravoline

// The automatic render scale of the 3D view, fed with frame times.

#include <gtest/gtest.h>

#include "desktop/RenderScale.h"

namespace dravoline {
namespace {

constexpr double kSlow = RenderScale::kBudgetMs * 1.5;
constexpr double kFine = RenderScale::kBudgetMs * 0.9;  // within budget, no room for a step up
constexpr double kFast = RenderScale::kBudgetMs * 0.4;

void span(RenderScale& s, double ms, bool vsync = false) {
  for (int i = 0; i < RenderScale::kSpan; ++i) s.frame(ms, vsync);
}

TEST(RenderScale, AFixedScaleStaysWhateverTheFramesCost) {
  RenderScale s(0.7f);
  EXPECT_FALSE(s.automatic());
  for (int i = 0; i < 10; ++i) span(s, kSlow);
  EXPECT_FLOAT_EQ(s.scale(), 0.7f);
  for (double v : {0.0, 0.25, 0.5, 1.0}) EXPECT_TRUE(RenderScale::valid_setting(v)) << v;
  for (double v : {-1.0, 0.1, 1.5}) EXPECT_FALSE(RenderScale::valid_setting(v)) << v;
}

TEST(RenderScale, SlowFramesStepDownWhileEachStepSavesAndFastOnesStepBackUp) {
  RenderScale s;
  EXPECT_FLOAT_EQ(s.scale(), 1.0f);
  span(s, kSlow);
  EXPECT_FLOAT_EQ(s.scale(), RenderScale::kSteps[1]);
  span(s, kSlow * 0.8);  // the step saved a fifth: still slow, one more
  EXPECT_FLOAT_EQ(s.scale(), RenderScale::kSteps[2]);
  span(s, kFine);  // within budget: stays
  span(s, kFine);
  EXPECT_FLOAT_EQ(s.scale(), RenderScale::kSteps[2]);
  span(s, kFast);
  EXPECT_FLOAT_EQ(s.scale(), RenderScale::kSteps[1]);
  span(s, kFast);
  span(s, kFast);
  EXPECT_FLOAT_EQ(s.scale(), 1.0f);
  // A single slow frame in a span moves nothing: the span is judged by its median.
  s.frame(kSlow * 10, false);
  span(s, kFine);
  EXPECT_FLOAT_EQ(s.scale(), 1.0f);
}

TEST(RenderScale, AStepDownThatSavesNothingIsTakenBackAndNotTriedForAWhile) {
  RenderScale s;
  span(s, kSlow);
  EXPECT_FLOAT_EQ(s.scale(), RenderScale::kSteps[1]);
  span(s, kSlow);  // as slow as before
  EXPECT_FLOAT_EQ(s.scale(), 1.0f);
  for (int i = 0; i < RenderScale::kHoldSpans - 2; ++i) span(s, kSlow);
  EXPECT_FLOAT_EQ(s.scale(), 1.0f);
  span(s, kSlow);
  span(s, kSlow);
  EXPECT_FLOAT_EQ(s.scale(), RenderScale::kSteps[1]);  // tried again after the hold
}

TEST(RenderScale, HeldToTheRefreshItTriesAStepUpAndWaitsLongerAfterOneThatWasSlow) {
  RenderScale s;
  span(s, kSlow, true);
  span(s, kSlow * 0.8, true);
  ASSERT_FLOAT_EQ(s.scale(), RenderScale::kSteps[2]);
  // Frames that wait for the display look just within budget however cheap they are.
  for (int i = 0; i < RenderScale::kFirstProbe - 1; ++i) span(s, RenderScale::kBudgetMs, true);
  EXPECT_FLOAT_EQ(s.scale(), RenderScale::kSteps[2]);
  span(s, RenderScale::kBudgetMs, true);
  EXPECT_FLOAT_EQ(s.scale(), RenderScale::kSteps[1]);  // the trial
  span(s, kSlow, true);                                // too much: back down
  EXPECT_FLOAT_EQ(s.scale(), RenderScale::kSteps[2]);
  for (int i = 0; i < 2 * RenderScale::kFirstProbe - 1; ++i) span(s, RenderScale::kBudgetMs, true);
  EXPECT_FLOAT_EQ(s.scale(), RenderScale::kSteps[2]);
  span(s, RenderScale::kBudgetMs, true);
  EXPECT_FLOAT_EQ(s.scale(), RenderScale::kSteps[1]);
}

}  // namespace
}  // namespace dravoline

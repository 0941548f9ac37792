/*
 * Checks that a car in drift mode can be held in a long slide, and that slip drops to zero when a
 * wheel leaves the ground. A StepRecorder logs every physics step while frames run, and the slide
 * is judged from that log afterwards: its longest unbroken stretch, then the speed and angle over
 * a settled part.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/Rigidbody.h"
#include "support/CarScene.h"
#include "support/DriftDriver.h"

namespace dravoline {
namespace {

using test::CarScene;
using test::CarStep;
using test::DriftDriver;
using test::StepRecorder;

// The longest stretch of physics steps in which the drift feed's test holds: |slip| > 0.35 at
// over 20 km/h.
struct Slide {
  double seconds = 0;
  float min_kmh = 0, max_kmh = 0;
};
Slide longest_slide(const std::vector<CarStep>& steps) {
  Slide best, cur;
  // n is the length of the current stretch. A step that fails the test sets it to 0, and the next
  // good step starts the speeds afresh from its own value. An empty log gives a slide of 0 s.
  std::size_t n = 0;
  for (const CarStep& st : steps) {
    if (std::abs(st.slip) > 0.35f && st.speed_kmh > 20) {
      cur.min_kmh = n == 0 ? st.speed_kmh : std::min(cur.min_kmh, st.speed_kmh);
      cur.max_kmh = n == 0 ? st.speed_kmh : std::max(cur.max_kmh, st.speed_kmh);
      // One step lasts 0.02 s, so 300 steps in a row make 6 s.
      cur.seconds = static_cast<double>(++n) * 0.02;
      if (cur.seconds > best.seconds) best = cur;
    } else {
      n = 0;
    }
  }
  return best;
}

struct DriftCase {
  const char* name;
  float entry_kmh;
  float hold_kmh;
};

class DriftTest : public ::testing::TestWithParam<DriftCase> {};

TEST_P(DriftTest, APlayerHoldsASlideWithThrottleAndCounterSteer) {
  const DriftCase& c = GetParam();
  CarScene s(VehicleSettings::drift);
  CarController& car = s.car();
  StepRecorder rec;
  car.add_extension(&rec);
  DriftDriver driver(c.entry_kmh, c.hold_kmh);
  for (int i = 0; i < 60 * 14; ++i) {
    // The driver needs the car's present state for every frame, since counter steer is a reply to
    // the slide as it develops.
    car.set_external_input(driver.next(car, s.engine.time().time()));
    s.frames(1);
  }

  const Slide slide = longest_slide(rec.steps);
  EXPECT_GT(slide.seconds, 6.0) << "a sustained slide";
  EXPECT_GT(slide.min_kmh, 20.0f);
  EXPECT_LT(slide.max_kmh, 90.0f);
  // Settled into the slide, the car keeps the driver's speed and a steady angle.
  float angle = 0, lo = 1e9f, hi = 0;
  int n = 0;
  for (const CarStep& st : rec.steps)
    if (st.time > 9 && st.time < 14) {
      angle += st.drift_deg;
      lo = std::min(lo, st.speed_kmh);
      hi = std::max(hi, st.speed_kmh);
      ++n;
    }
  ASSERT_GT(n, 0);
  // The slide is to one side, so the angle is negative; its average must lie between -35 and -25
  // degrees at both speeds.
  EXPECT_NEAR(angle / static_cast<float>(n), -30.0f, 5.0f);
  EXPECT_GT(lo, c.hold_kmh - 10);
  EXPECT_LT(hi, c.hold_kmh + 10);
  EXPECT_EQ(car.grounded_wheels(), 4) << "on its wheels throughout";
}

INSTANTIATE_TEST_SUITE_P(Speeds, DriftTest,
                         ::testing::Values(DriftCase{"Slow", 45, 35}, DriftCase{"Fast", 70, 60}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DriftTest, AWheelOffTheGroundReportsNoSlip) {
  CarScene s(VehicleSettings::drift);
  // A deck 2 m high; the car slides sideways off its right edge.
  GameObject& deck = s.engine.create("Deck");
  deck.set_position({0, 1, 0});
  // The box is 2 m high around y = 1, so its top is at y = 2, and its right edge is at x = 10, 3 m
  // from where the car starts.
  deck.add_component<BoxCollider>().size = {20, 2, 40};
  CarController& car = s.car({7, 2, 0});
  StepRecorder rec;
  car.add_extension(&rec);
  s.run(1.0);
  ASSERT_EQ(car.grounded_wheels(), 4);
  car.body()->set_velocity({6, 0, 0});
  s.frames(3);
  EXPECT_GT(car.rear_right().slip, 0.9f) << "sliding sideways on the deck";
  EXPECT_TRUE(car.rear_right().grounded);

  bool left_deck = false;
  // The loop ends on the first frame with the wheel in the air, so the checks below catch a slip
  // value left over from the deck.
  for (int i = 0; i < 60 && !left_deck; ++i) {
    s.frames(1);
    left_deck = !car.rear_right().grounded;
  }
  ASSERT_TRUE(left_deck);
  EXPECT_EQ(car.rear_right().slip, 0.0f);
  EXPECT_EQ(rec.steps.back().slip, 0.0f) << "the extension hears the same";
  EXPECT_FALSE(rec.steps.back().grounded);
  EXPECT_GT(car.object().position().y, 1.0f) << "still above the deck's top, tipping off";
}

}  // namespace
}  // namespace dravoline

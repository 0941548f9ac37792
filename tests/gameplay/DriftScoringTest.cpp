// Drift scoring: the meter, the labels and the credit of a slide, first fed by hand, then by
// real driving.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/VehicleSettings.h"
#include "support/DriftDriver.h"
#include "support/PlayFixture.h"
#include "world/VehicleAdditions.h"

namespace dravoline {
namespace {

using test::PlayFixture;

// Feeds a slide as the car's drift feed would, `rate` a physics step, until `amount` is
// reached, then ends it; records the multiplier label each time it changes. The car's own feed
// is switched off with its controller.
struct Slide {
  PlayFixture& fx;
  std::vector<std::string> labels;

  void run(float amount, float rate = 6) {
    canvas_handler& p = fx.play();
    p.player_controller()->set_enabled(false);
    for (int guard = 0; p.driftAmount < amount && guard < 10000; ++guard) {
      p.candrift = true;
      p.driftAmount = std::min(amount, p.driftAmount + rate * 1.2f);  // 1.2 steps a frame
      fx.frames(1);
      const bool shown = p.driftXText->object().active_self();
      if (shown && (labels.empty() || labels.back() != p.driftXText->text))
        labels.push_back(p.driftXText->text);
    }
  }
  void end() {
    fx.play().candrift = false;
    fx.play().driftAmount = 0;
    fx.frames(1);
  }
};

TEST(DriftScoring, SlidesScoreAboveOneHundredWithTheirLabelsAndPoints) {
  struct Case {
    float amount;
    const char* points;  // CurrentCoinAdd at the end of the slide
    std::vector<std::string> labels;
    int credited;
  };
  const Case cases[] = {
      {96, "", {}, 0},
      {108, "+10", {"1X"}, 10},
      {450, "+45", {"1X", "2X", "3X"}, 45},
  };
  for (const Case& c : cases) {
    PlayFixture fx;
    fx.seconds(2.5);
    Slide s{fx, {}};
    s.run(c.amount);
    EXPECT_EQ(fx.play().CurrentCoinAdd->text, c.points) << c.amount;
    EXPECT_EQ(s.labels, c.labels) << c.amount;
    if (c.amount > 100) {
      EXPECT_EQ(fx.play().driftText->text, std::to_string(static_cast<int>(c.amount)));
      EXPECT_EQ(fx.play().driftwheelpng->fill_amount(), 1);
    } else {
      EXPECT_NEAR(fx.play().driftwheelpng->fill_amount(), c.amount / 100, 1e-4f);
    }
    s.end();
    EXPECT_FALSE(fx.play().driftXText->object().active_self());
    EXPECT_EQ(fx.play().driftwheelpng->fill_amount(), 0);
    fx.seconds(0.7);
    EXPECT_EQ(fx.pref("DriftCount", -1), c.credited ? -1 : -1);  // nothing yet
    fx.seconds(0.1);
    // The total starts from 100 when nothing is stored, as in the garage.
    EXPECT_EQ(fx.pref("DriftCount", -1), c.credited ? 100 + c.credited : -1) << c.amount;
    EXPECT_EQ(fx.play().CurrentCoinAdd->text, "");
    EXPECT_EQ(fx.play().driftText->text, "");
    EXPECT_EQ(fx.play().Total_Drift_forall->text,
              std::to_string(c.credited ? 100 + c.credited : 100));
  }
}

TEST(DriftScoring, PausingBeforeTheCreditHoldsItBackUntilResume) {
  PlayFixture fx;
  fx.seconds(2.5);
  Slide s{fx, {}};
  s.run(200);
  s.end();
  fx.seconds(0.3);
  fx.play().Pause_Resume();
  fx.seconds(5);
  EXPECT_EQ(fx.pref("DriftCount", -1), -1);
  fx.play().Pause_Resume();
  fx.seconds(0.3);
  EXPECT_EQ(fx.pref("DriftCount", -1), -1);
  fx.seconds(0.2);
  EXPECT_EQ(fx.pref("DriftCount", -1), 120);
}

TEST(DriftScoring, ASlideRightAfterAnotherIsCreditedOnceAtItsOwnEnd) {
  PlayFixture fx;
  fx.seconds(2.5);
  Slide s{fx, {}};
  s.run(300);
  s.end();
  fx.seconds(0.8);
  EXPECT_EQ(fx.pref("DriftCount", -1), 130);
  s.run(450);  // passes 100 while the first slide's later credits would have been due
  fx.seconds(0.5);
  EXPECT_EQ(fx.pref("DriftCount", -1), 130);
  s.end();
  fx.seconds(0.8);
  EXPECT_EQ(fx.pref("DriftCount", -1), 175);
}

TEST(DriftScoring, EachSlideIsCreditedOnceWhenTheNextPassesOneHundredBeforeItsCredit) {
  PlayFixture fx;
  fx.seconds(2.5);
  fx.play().CalculateDriftForMissionBool = true;
  Slide s{fx, {}};
  s.run(300);
  s.end();
  fx.seconds(0.3);
  s.run(450);                                 // passes 100 well inside the first slide's 0.75 s
  EXPECT_EQ(fx.pref("DriftCount", -1), 130);  // the first slide's credit has run on its time
  s.end();
  fx.seconds(1);
  EXPECT_EQ(fx.pref("DriftCount", -1), 175);
  EXPECT_EQ(fx.play().DriftAmountForMission, 75);
  // A slide that ends before the previous one's credit: both are credited, each once.
  s.run(200);
  s.end();
  fx.seconds(0.2);
  s.run(120);
  s.end();
  fx.seconds(1.5);
  EXPECT_EQ(fx.pref("DriftCount", -1), 175 + 20 + 12);
  EXPECT_EQ(fx.play().DriftAmountForMission, 75 + 32);
}

TEST(DriftScoring, TheCreditStopsAtTheLimitOfTheTotal) {
  constexpr int kMax = std::numeric_limits<int>::max();
  PlayFixture fx({{"DriftCount", kMax - 10}});
  fx.seconds(2.5);
  Slide s{fx, {}};
  s.run(300);
  s.end();
  fx.seconds(1);
  EXPECT_EQ(fx.pref("DriftCount", -1), kMax);
  EXPECT_EQ(fx.play().Total_Drift_forall->text, std::to_string(kMax));
}

TEST(DriftScoring, MissionDriftPointsAddUpOnTheProgressDisplay) {
  PlayFixture fx;
  fx.seconds(2.5);
  fx.play().CalculateDriftForMissionBool = true;
  Slide s{fx, {}};
  for (float amount : {300.0f, 450.0f}) {
    s.run(amount);
    s.end();
    fx.seconds(1);
  }
  auto* value = fx.play().MAxDistanceTextObj->child(0)->get_component<Text>();
  auto* label = fx.play().MAxDistanceTextObj->child(1)->get_component<Text>();
  EXPECT_EQ(value->text, "75");
  EXPECT_EQ(label->text, "DriftPoint: ");
  EXPECT_EQ(fx.pref("DriftCount", -1), 175);
}

// The feed on the player's car: a slide scores only while faster than 20 km/h and sliding more
// than 0.35; one step outside either limit ends it.
TEST(DriftFeed, OneStepOutsideTheLimitsEndsTheSlide) {
  PlayFixture fx;
  fx.frames(1);
  CarController& car = *fx.play().player_controller();
  auto& add = *car.object().get_component<VehicleAdditions>();
  auto& body = *car.body();
  struct Step {
    float kmh, slip;
    bool grounded;
    float amount_after;
  };
  const Step steps[] = {{25, 0.5f, true, 6}, {25, -0.5f, true, 12}, {25, 0.35f, true, 0},
                        {25, 0.5f, true, 6}, {20, 0.5f, true, 0},   {21, 0.36f, true, 6},
                        {30, 0.9f, false, 0}};
  for (const Step& st : steps) {
    body.set_velocity(car.object().forward() * (st.kmh / 3.6f));
    WheelContact rr;
    rr.grounded = st.grounded;
    rr.slip = st.slip;
    add.on_drift_step(car, rr);
    EXPECT_FLOAT_EQ(fx.play().driftAmount, st.amount_after) << st.kmh << " " << st.slip;
    EXPECT_EQ(fx.play().candrift, st.amount_after > 0);
  }
}

TEST(DriftFeed, TheDriftRateFollowsTheChosenCar) {
  for (auto [car, rate] :
       {std::pair{0, 6.0f}, std::pair{4, 6.0f}, std::pair{5, 7.0f}, std::pair{9, 7.0f}}) {
    PlayFixture fx({{"PlayerNo", car}});
    fx.frames(2);
    EXPECT_EQ(fx.play().Player->get_component<VehicleAdditions>()->driftX, rate) << car;
    // The opponents take the player's rate too.
    fx.play().RaceCar[1]->set_active(true);
    fx.frames(2);
    EXPECT_EQ(fx.play().RaceCar[1]->get_component<VehicleAdditions>()->driftX, rate) << car;
  }
}

// The heart of the game on real physics: from rest in drift mode the player's car runs up past
// 40 km/h, flicks into a slide with the handbrake and holds it with throttle and counter-steer;
// 0.75 s after the slide the total has grown by its points.
TEST(DriftScoring, ARealSlideOnRealPhysicsScoresAndIsCredited) {
  PlayFixture fx;
  fx.seconds(2.2);
  ASSERT_EQ(VehicleSettings::of(fx.engine()).handling_mode(), VehicleSettings::drift);
  CarController& car = *fx.play().player_controller();
  car.body()->teleport({-20, 0.5f, -236}, identity_quat());  // the open square by the harbour
  fx.frames(5);
  test::DriftDriver driver(45, 40);
  float top_speed = 0, max_slip = 0, max_amount = 0;
  for (int i = 0; i < 60 * 8; ++i) {
    car.set_external_input(driver.next(car, fx.engine().time().time()));
    fx.frames(1);
    top_speed = std::max(top_speed, car.speed_kmh());
    if (car.speed_kmh() > 20) max_slip = std::max(max_slip, std::abs(car.rear_right().slip));
    max_amount = std::max(max_amount, fx.play().driftAmount);
  }
  EXPECT_GT(top_speed, 40);
  EXPECT_GT(max_slip, 0.35f);
  EXPECT_GT(max_amount, 100);
  ASSERT_TRUE(fx.play().once) << "still in a slide worth points";
  // Straighten up and brake: the slide ends, and its points are credited 0.75 s later.
  car.set_external_input({0, 0, 1, 0});
  int points = 0, before = 0;
  for (int i = 0; i < 60 && fx.play().candrift; ++i) {
    points = fx.play().calculator;
    before = fx.pref("DriftCount", 100);
    fx.frames(1);
  }
  ASSERT_FALSE(fx.play().candrift);
  ASSERT_GT(points, 10);
  fx.seconds(0.7);
  EXPECT_EQ(fx.pref("DriftCount", 100), before);
  fx.seconds(0.1);
  EXPECT_EQ(fx.pref("DriftCount", 100), before + points);
  EXPECT_EQ(fx.play().Total_Drift_forall->text, std::to_string(before + points));
}

}  // namespace
}  // namespace dravoline

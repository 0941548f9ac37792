#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/SkidMarks.h"
#include "platform/vehicle/TyreMarks.h"
#include "support/CarScene.h"

namespace dravoline {
namespace {

using test::CarScene;

struct MarkScene {
  MarkScene() {
    marks = &s.engine.create("skid_marks").add_component<SkidMarks>();
    car = &s.car();
    car->object().add_component<TyreMarks>();
    s.frames(30);
  }
  // Straight at `kmh`, then the wheel turned in with the handbrake, then throttle and
  // counter-steer: a player's slide.
  void slide(float kmh) {
    car->body()->set_velocity(car->object().forward() * (kmh / 3.6f));
    car->set_external_input({0.6f, 1, 0, 1});
    s.run(0.4);
    car->set_external_input({1, -0.4f, 0, 0});
    s.run(1.0);
  }
  CarScene s;
  SkidMarks* marks = nullptr;
  CarController* car = nullptr;
};

TEST(SkidMarks, ASlideLaysJoinedStripsAndSmokeButStraightDrivingNone) {
  MarkScene m;
  m.car->body()->set_velocity(m.car->object().forward() * (60 / 3.6f));
  m.car->set_external_input({0.3f, 0, 0, 0});
  m.s.run(2);
  EXPECT_EQ(m.marks->mark_count(), 0u) << "rolling tyres leave nothing";
  EXPECT_EQ(m.marks->puff_count(), 0u);

  m.slide(60);
  ASSERT_GT(m.marks->mark_count(), 10u);
  EXPECT_GT(m.marks->puff_count(), 3u);
  // Each strip starts where the one before it on the same line ended (somewhere among the
  // strips laid in the same step), lies on the road and is a tyre's width across.
  std::size_t joined = 0;
  for (std::size_t i = 1; i < m.marks->mark_count(); ++i) {
    const SkidMarks::Mark& mk = m.marks->mark(i);
    for (std::size_t j = (i > 8 ? i - 8 : 0); j < i; ++j)
      if (glm::length(m.marks->mark(j).to - mk.from) < 1e-4f) ++joined;
    EXPECT_NEAR(mk.from.y, 0.045f, 0.03f);
    EXPECT_NEAR(2 * glm::length(mk.half_width), 0.24f, 1e-3f);
  }
  EXPECT_GT(joined, m.marks->mark_count() / 2);

  // Fresh marks are dark; they fade to nothing, and smoke is gone in seconds.
  const double now = m.s.engine.time().time();
  const SkidMarks::Mark& last = m.marks->mark(m.marks->mark_count() - 1);
  EXPECT_GT(m.marks->mark_alpha(last, now), 0.3f);
  EXPECT_LT(m.marks->mark_alpha(last, now + m.marks->mark_seconds * 0.75),
            m.marks->mark_alpha(last, now) * 0.5f);
  EXPECT_EQ(m.marks->mark_alpha(last, now + m.marks->mark_seconds + 1), 0.0f);
  const SkidMarks::Puff& puff = m.marks->puff(m.marks->puff_count() - 1);
  EXPECT_GT(m.marks->puff_at(puff, now + 0.3).size, puff.size);
  EXPECT_GT(m.marks->puff_at(puff, now + 0.3).centre.y, puff.origin.y) << "smoke rises";
  EXPECT_EQ(m.marks->puff_at(puff, now + m.marks->puff_seconds + 0.1).alpha, 0.0f);
}

TEST(SkidMarks, TheRingsNeverGrowOnALongDrift) {
  MarkScene m;
  const std::size_t mark_storage = m.marks->mark_storage(), puff_storage = m.marks->puff_storage();
  ASSERT_EQ(mark_storage, SkidMarks::kMarkCapacity);
  // Slide after slide until the ring has gone round: the first slide's strips are gone.
  m.slide(70);
  const double first = m.marks->mark(0).laid;
  for (int i = 0; i < 400 && m.marks->mark(0).laid <= first + 2; ++i) m.slide(70);
  ASSERT_GT(m.marks->mark(0).laid, first + 2);
  EXPECT_EQ(m.marks->mark_count(), SkidMarks::kMarkCapacity);
  EXPECT_EQ(m.marks->puff_count(), SkidMarks::kPuffCapacity);
  EXPECT_EQ(m.marks->mark_storage(), mark_storage);
  EXPECT_EQ(m.marks->puff_storage(), puff_storage);
  // The newest strip is this slide's, the oldest long replaced.
  EXPECT_NEAR(m.marks->mark(SkidMarks::kMarkCapacity - 1).laid, m.s.engine.time().time(), 1.5);
  EXPECT_GT(m.marks->mark(SkidMarks::kMarkCapacity - 1).laid - m.marks->mark(0).laid, 1.0);
}

}  // namespace
}  // namespace dravoline

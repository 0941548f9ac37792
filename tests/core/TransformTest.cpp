// Transforms: poses through parents, Euler angles in degrees, look-at, turning about a point,
// re-parenting, and object paths.

#include <gmock/gmock.h>

#include "support/EngineFixture.h"

namespace dravoline::test {
namespace {

using TransformTest = EngineFixture;

// Same angle modulo 360 (Euler angles come back in [0, 360)).
::testing::AssertionResult same_angles(const Vec3& a, const Vec3& b, float tol = 1e-3f) {
  // delta_angle takes the difference around the circle, so 359.9999 and 0 count as equal. The
  // first axis that is off ends the check and prints both triples.
  for (int i = 0; i < 3; ++i)
    if (std::abs(delta_angle(a[i], b[i])) > tol)
      return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                           << b.x << ", " << b.y << ", " << b.z << ")";
  return ::testing::AssertionSuccess();
}

TEST_F(TransformTest, WorldPoseComesThroughParentsWithRotationAndScale) {
  GameObject& parent = make("Parent");
  parent.set_local_position({10, 0, 0});
  parent.set_local_euler_angles({0, 90, 0});
  parent.set_local_scale({2, 2, 2});
  GameObject& child = make("Child", &parent);
  child.set_local_position({1, 0, 0});
  child.set_local_euler_angles({0, 30, 0});
  child.set_local_scale({3, 3, 3});
  GameObject& grandchild = make("Grandchild", &child);
  grandchild.set_local_position({0, 0, 1});

  // The parent's yaw of 90 takes its +x to world -z; its scale doubles the offset.
  EXPECT_TRUE(near(child.position(), {10, 0, -2}));
  // Both turns are about y, so they add: 90 + 30 = 120.
  EXPECT_TRUE(same_angles(child.euler_angles(), {0, 120, 0}));
  // Scales multiply down the chain: 2 * 3 = 6. The grandchild's local offset of 1 is stretched by
  // the same 6.
  EXPECT_TRUE(near(child.lossy_scale(), {6, 6, 6}));
  // The grandchild sits 6 m along the child's forward, which points at yaw 120.
  const float yaw = 120 * kDeg2Rad;
  EXPECT_TRUE(
      near(grandchild.position(), Vec3(10, 0, -2) + 6.0f * Vec3(std::sin(yaw), 0, std::cos(yaw))));

  // Writing the world pose back gives the same local values.
  child.set_position({10, 0, -2});
  // To get back to the local values, the setters have to undo the parent's yaw of 90 and its scale
  // of 2: the world offset (0, 0, -2) becomes (1, 0, 0) again.
  child.set_euler_angles({0, 120, 0});
  EXPECT_TRUE(near(child.local_position(), {1, 0, 0}));
  EXPECT_TRUE(same_angles(child.local_euler_angles(), {0, 30, 0}));

  const Vec3 p{0.5f, -1, 2};
  // Out and back through three levels of offset, rotation and scale must return the same point.
  EXPECT_TRUE(near(grandchild.inverse_transform_point(grandchild.transform_point(p)), p));
}

struct EulerCase {
  Vec3 in;
  Vec3 out;      // as read back, each in [0, 360)
  Vec3 forward;  // where +z points afterwards
};
std::ostream& operator<<(std::ostream& o, const EulerCase& c) {
  return o << "(" << c.in.x << ", " << c.in.y << ", " << c.in.z << ")";
}

// EngineFixture is already a test fixture, so only the parameter interface is added. TestWithParam
// would bring in a second testing::Test base.
class EulerRoundTrip : public EngineFixture, public ::testing::WithParamInterface<EulerCase> {};

TEST_P(EulerRoundTrip, AnglesReadBackAndTurnForwardAsAYawPitchRoll) {
  const EulerCase& c = GetParam();
  GameObject& o = make("O");
  o.set_euler_angles(c.in);
  EXPECT_TRUE(same_angles(o.euler_angles(), c.out));
  EXPECT_TRUE(near(o.forward(), c.forward));
  // The angles read back describe the same rotation.
  GameObject& again = make("Again");
  again.set_euler_angles(o.euler_angles());
  EXPECT_TRUE(near(again.forward(), o.forward()));
  // Forward alone does not show roll. Forward and up together fix the whole rotation.
  EXPECT_TRUE(near(again.up(), o.up()));
}

// Each component of a unit vector halfway between two axes.
const float kS = std::sqrt(0.5f);

// For pitch p and yaw y, forward is (sin y * cos p, -sin p, cos y * cos p); roll does not enter.
// Pitch 30 gives y = -0.5, so positive pitch looks down. Pitch 350 is the same as -10, hence +sin
// 10 for y and cos 10 in the other two. A yaw of 735 drops two full turns and reads back as 15.
INSTANTIATE_TEST_SUITE_P(
    Cases, EulerRoundTrip,
    ::testing::Values(
        EulerCase{{0, 0, 0}, {0, 0, 0}, {0, 0, 1}},
        EulerCase{{0, 90, 0}, {0, 90, 0}, {1, 0, 0}},  // yaw turns +z toward +x
        EulerCase{{0, -90, 0}, {0, 270, 0}, {-1, 0, 0}},
        EulerCase{{0, 180, 0}, {0, 180, 0}, {0, 0, -1}},
        EulerCase{{0, 45, 0}, {0, 45, 0}, {kS, 0, kS}},
        EulerCase{{30, 0, 0}, {30, 0, 0}, {0, -0.5f, std::sqrt(0.75f)}},  // pitch down
        EulerCase{{-30, 0, 0}, {330, 0, 0}, {0, 0.5f, std::sqrt(0.75f)}},
        EulerCase{{0, 0, 45}, {0, 0, 45}, {0, 0, 1}},  // roll keeps forward
        EulerCase{{10, 20, 30},
                  {10, 20, 30},
                  {std::sin(20 * kDeg2Rad) * std::cos(10 * kDeg2Rad), -std::sin(10 * kDeg2Rad),
                   std::cos(20 * kDeg2Rad) * std::cos(10 * kDeg2Rad)}},
        EulerCase{{350, 200, 100},
                  {350, 200, 100},
                  {std::sin(200 * kDeg2Rad) * std::cos(10 * kDeg2Rad), std::sin(10 * kDeg2Rad),
                   std::cos(200 * kDeg2Rad) * std::cos(10 * kDeg2Rad)}},
        EulerCase{
            {0, 720 + 15, 0}, {0, 15, 0}, {std::sin(15 * kDeg2Rad), 0, std::cos(15 * kDeg2Rad)}}));

TEST_F(TransformTest, RollTurnsRightTowardUp) {
  GameObject& o = make("O");
  o.set_euler_angles({0, 0, 90});
  // Roll leaves forward alone, so its direction has to be read from another axis: +x goes to +y.
  EXPECT_TRUE(near(o.right(), {0, 1, 0}));
}

TEST_F(TransformTest, StraightUpOrDownPitchStillRoundTrips) {
  GameObject& o = make("O");
  // At a pitch of 90, yaw and roll turn about the same line, so many angle triples give this one
  // rotation. The test therefore compares axes and does not expect {90, 30, 0} to be read back.
  o.set_euler_angles({90, 30, 0});
  EXPECT_TRUE(near(o.forward(), {0, -1, 0}));
  GameObject& again = make("Again");
  again.set_euler_angles(o.euler_angles());
  EXPECT_TRUE(near(again.forward(), o.forward()));
  // Forward is straight down whatever the yaw, so a lost yaw would show only here.
  EXPECT_TRUE(near(again.right(), o.right()));
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTargetWithUpKeptUp) {
  GameObject& o = make("O");
  o.set_position({1, 0, 1});
  // The offset to the target is (5, 0, 5), which is yaw 45 with no pitch.
  o.look_at({6, 0, 6});
  EXPECT_TRUE(near(o.forward(), {kS, 0, kS}));
  EXPECT_TRUE(same_angles(o.euler_angles(), {0, 45, 0}));

  // The offset is now (0, 5, 5), 45 degrees upward. Up then has a y of about 0.71, so the bound of
  // 0.5 rules out an object that aims correctly but hangs upside down.
  o.look_at({1, 5, 6});
  EXPECT_TRUE(near(o.forward(), {0, kS, kS}));
  EXPECT_GT(o.up().y, 0.5f);

  // Through a turned parent too.
  GameObject& parent = make("Parent");
  // The parent is both yawed and rolled, so look_at must turn the wanted world rotation into a
  // local one. Used as local directly, it would aim elsewhere.
  parent.set_euler_angles({0, 70, 10});
  parent.set_position({-3, 2, 0});
  GameObject& child = make("Child", &parent);
  child.set_local_position({1, 1, 1});
  const Vec3 target{4, -2, 9};
  child.look_at(target);
  EXPECT_TRUE(near(child.forward(), glm::normalize(target - child.position())));
}

TEST_F(TransformTest, RotateAroundMovesAndTurnsAboutAWorldPoint) {
  GameObject& o = make("O");
  o.set_position({1, 0, 0});
  o.rotate_around({0, 0, 0}, {0, 1, 0}, 90);  // clockwise from above: +x goes to -z
  EXPECT_TRUE(near(o.position(), {0, 0, -1}));
  // The object turns along with its orbit: +z goes to +x under the same quarter turn.
  EXPECT_TRUE(near(o.forward(), {1, 0, 0}));

  GameObject& p = make("P");
  p.set_position({1, 0, 0});
  p.rotate_around({2, 0, 0}, {0, 1, 0}, 90);
  // The offset from the pivot is (-1, 0, 0), which turns to (0, 0, 1); adding the pivot gives (2,
  // 0, 1). Turning about the origin would give (0, 0, -1).
  EXPECT_TRUE(near(p.position(), {2, 0, 1}));
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseUnlessAskedNotTo) {
  GameObject& parent = make("Parent");
  parent.set_position({1, 1, 1});
  parent.set_euler_angles({0, 90, 0});
  parent.set_local_scale({2, 2, 2});
  GameObject& o = make("O");
  o.set_position({3, 4, 5});
  o.set_euler_angles({0, 30, 0});

  // With one argument the world pose is kept, so the local values must change. The local scale,
  // for one, has to become 0.5 to cancel the parent's 2.
  o.set_parent(&parent);
  EXPECT_EQ(o.parent(), &parent);
  EXPECT_THAT(parent.children(), ::testing::ElementsAre(&o));
  EXPECT_TRUE(near(o.position(), {3, 4, 5}));
  EXPECT_TRUE(same_angles(o.euler_angles(), {0, 30, 0}));
  EXPECT_TRUE(near(o.lossy_scale(), {1, 1, 1}));

  // A null parent makes the object a root again, also with its world pose kept.
  o.set_parent(nullptr);
  EXPECT_EQ(o.parent(), nullptr);
  EXPECT_TRUE(parent.children().empty());
  EXPECT_TRUE(near(o.position(), {3, 4, 5}));
  EXPECT_TRUE(same_angles(o.euler_angles(), {0, 30, 0}));

  o.set_local_position({1, 0, 0});
  o.set_parent(&parent, false);
  EXPECT_TRUE(near(o.local_position(), {1, 0, 0}));
  // The local values stay and the world pose moves: (1, 0, 0) doubled is (2, 0, 0), the yaw of 90
  // takes it to (0, 0, -2), and the parent's position brings it to (1, 1, -1).
  EXPECT_TRUE(near(o.position(), {1, 1, -1}));

  // An object cannot go under its own descendant.
  parent.set_parent(&o);
  // o is still a child of parent at this point, so the call would close a loop. It is refused and
  // parent stays a root.
  EXPECT_EQ(parent.parent(), nullptr);
}

TEST_F(TransformTest, SetParentUnderAnInactiveParentDeactivates) {
  GameObject& hidden = make("Hidden");
  hidden.set_active(false);
  GameObject& o = make("O");
  Probe& p = probe(o, "o");
  o.set_parent(&hidden);
  // The object's own flag is untouched. Only the state that takes the parents into account turns
  // false, and the component is told once.
  EXPECT_TRUE(o.active_self());
  EXPECT_FALSE(o.active_in_hierarchy());
  EXPECT_EQ(p.disables, 1);
}

TEST_F(TransformTest, RootPathAndPathTails) {
  GameObject& canvas = make("Canvas");
  GameObject& panel = make("Quit_panel", &canvas);
  GameObject& quit = make("Quit", &panel);
  EXPECT_EQ(&quit.root(), &canvas);
  EXPECT_EQ(&canvas.root(), &canvas);
  EXPECT_EQ(quit.path(), "Canvas/Quit_panel/Quit");
  EXPECT_EQ(canvas.find_child("Quit_panel/Quit"), &quit);
  // A step that matches no child gives null.
  EXPECT_EQ(canvas.find_child("Quit_panel/Nope"), nullptr);

  // A tail matches whole names counted from the end of the path. "panel/Quit" fails because it
  // starts in the middle of Quit_panel, "Canvas/Quit" because it skips a level, and the one
  // starting with X because it is longer than the path itself.
  const std::pair<const char*, bool> tails[] = {
      {"Quit", true},
      {"Quit_panel/Quit", true},
      {"Canvas/Quit_panel/Quit", true},
      {"panel/Quit", false},
      {"Quit_panel", false},
      {"X/Canvas/Quit_panel/Quit", false},
      {"Canvas/Quit", false},
      {"uit", false},
  };
  for (auto [tail, expected] : tails) EXPECT_EQ(quit.path_ends_with(tail), expected) << tail;
}

}  // namespace
}  // namespace dravoline::test

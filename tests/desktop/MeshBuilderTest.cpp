#include <gtest/gtest.h>

#include "desktop/MeshBuilder.h"

namespace dravoline {
namespace {

class MeshBuilderTest : public testing::TestWithParam<MeshShape> {};

// The renderer culls back faces on the strength of these: every triangle must wind
// counter-clockwise about its outward normal and lie within the unit cube (the culling sphere).
TEST_P(MeshBuilderTest, TrianglesFaceOutwardsWithinTheUnitCube) {
  const MeshData m = build_mesh(GetParam());
  ASSERT_FALSE(m.indices.empty());
  ASSERT_EQ(m.indices.size() % 3, 0u);
  for (const MeshVertex& v : m.vertices) {
    for (int k = 0; k < 3; ++k) EXPECT_LE(std::abs(v.position[k]), 0.5f + 1e-5f);
    EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
  }
  for (std::size_t i = 0; i < m.indices.size(); i += 3) {
    const MeshVertex& a = m.vertices.at(m.indices[i]);
    const MeshVertex& b = m.vertices.at(m.indices[i + 1]);
    const MeshVertex& c = m.vertices.at(m.indices[i + 2]);
    const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
    ASSERT_GT(glm::length(face), 1e-7f) << "degenerate triangle " << i / 3;
    EXPECT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0) << "triangle " << i / 3;
    // Outward: the face points away from the shape's centre.
    if (GetParam() != MeshShape::plane) {
      EXPECT_GT(glm::dot(face, (a.position + b.position + c.position) / 3.0f), 0)
          << "triangle " << i / 3;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, MeshBuilderTest,
                         testing::Values(MeshShape::box, MeshShape::cylinder, MeshShape::sphere,
                                         MeshShape::plane, MeshShape::wheel, MeshShape::cone));

TEST(MeshBuilder, AWheelTurnsAboutX) {
  for (const MeshVertex& v : build_mesh(MeshShape::wheel).vertices)
    EXPECT_LE(v.position.y * v.position.y + v.position.z * v.position.z, 0.25f + 1e-5f);
  float min_x = 1, max_x = -1;
  for (const MeshVertex& v : build_mesh(MeshShape::wheel).vertices) {
    min_x = std::min(min_x, v.position.x);
    max_x = std::max(max_x, v.position.x);
  }
  EXPECT_FLOAT_EQ(min_x, -0.5f);
  EXPECT_FLOAT_EQ(max_x, 0.5f);
}

}  // namespace
}  // namespace dravoline

#pragma once
// The planes of a view's frustum, for culling what a view (the camera's, the sun's) cannot see.

#include <algorithm>
#include <array>

#include <glm/mat4x4.hpp>

#include "platform/core/Math.h"

namespace dravoline {

// The six planes of a view's frustum (Gribb and Hartmann), normalised, pointing inwards.
inline std::array<Vec4, 6> frustum_planes(const glm::mat4& m) {
  auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
  std::array<Vec4, 6> p{row(3) + row(0), row(3) - row(0), row(3) + row(1),
                        row(3) - row(1), row(3) + row(2), row(3) - row(2)};
  for (Vec4& v : p) v /= glm::length(Vec3(v));
  return p;
}

inline bool in_frustum(const std::array<Vec4, 6>& planes, const Vec3& centre, float radius) {
  for (const Vec4& p : planes)
    if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
  return true;
}

// Whether a sphere swept from `a` to `b` (a capsule) may reach into the frustum.
inline bool swept_in_frustum(const std::array<Vec4, 6>& planes, const Vec3& a, const Vec3& b,
                             float radius) {
  for (const Vec4& p : planes)
    if (std::max(glm::dot(Vec3(p), a), glm::dot(Vec3(p), b)) + p.w < -radius) return false;
  return true;
}

}  // namespace dravoline

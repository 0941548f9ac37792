#pragma once
// Vector maths for the engine and the game. y is up, z is forward, x is right; a positive yaw
// turns +z towards +x. Euler angles are in degrees and apply z, then x, then y.

#include <algorithm>
#include <cmath>

#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace dravoline {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

inline Quat identity_quat() {
  return Quat(1.0f, 0.0f, 0.0f, 0.0f);
}

inline Quat angle_axis(float degrees, const Vec3& axis) {
  return glm::angleAxis(degrees * kDeg2Rad, glm::normalize(axis));
}

// Rotation from Euler angles in degrees: z first, then x, then y (all about fixed world axes).
inline Quat quat_from_euler(const Vec3& deg) {
  return angle_axis(deg.y, {0, 1, 0}) * angle_axis(deg.x, {1, 0, 0}) * angle_axis(deg.z, {0, 0, 1});
}

// Euler angles in degrees, each in [0, 360), of a rotation; inverse of quat_from_euler.
Vec3 euler_from_quat(const Quat& q);

// Shortest signed difference b - a of two angles in degrees, in (-180, 180].
float delta_angle(float a, float b);

inline float lerp(float a, float b, float t) {
  return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}
inline Vec3 lerp(const Vec3& a, const Vec3& b, float t) {
  return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

// Rotation that looks along `forward` with `up` as close to up as possible.
Quat look_rotation(const Vec3& forward, const Vec3& up = {0, 1, 0});

}  // namespace dravoline

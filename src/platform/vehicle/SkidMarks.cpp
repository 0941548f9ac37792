#include "platform/vehicle/SkidMarks.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace dravoline {

SkidMarks::SkidMarks() : marks_(kMarkCapacity), puffs_(kPuffCapacity) {}

void SkidMarks::add_mark(const Vec3& from, const Vec3& to, const Vec3& half_width, float strength) {
  const std::size_t at = (mark_head_ + mark_count_) % kMarkCapacity;
  marks_[at] = Mark{from, to, half_width, std::clamp(strength, 0.0f, 1.0f), time().time()};
  if (mark_count_ < kMarkCapacity)
    ++mark_count_;
  else
    mark_head_ = (mark_head_ + 1) % kMarkCapacity;
}

void SkidMarks::add_puff(const Vec3& origin, const Vec3& drift, float size) {
  const std::size_t at = (puff_head_ + puff_count_) % kPuffCapacity;
  puffs_[at] = Puff{origin, drift, size, time().time()};
  if (puff_count_ < kPuffCapacity)
    ++puff_count_;
  else
    puff_head_ = (puff_head_ + 1) % kPuffCapacity;
}

float SkidMarks::mark_alpha(const Mark& m, double now) const {
  const auto age = static_cast<float>(now - m.laid);
  // Fresh rubber is darkest; it weathers slowly at first, then goes.
  const float left = 1 - std::clamp(age / mark_seconds, 0.0f, 1.0f);
  return m.strength * left * (0.4f + 0.6f * left);
}

SkidMarks::PuffState SkidMarks::puff_at(const Puff& p, double now) const {
  const auto age = static_cast<float>(now - p.born);
  const float t = std::clamp(age / puff_seconds, 0.0f, 1.0f);
  // The drift slows as the smoke mixes with the air, which also carries it up.
  const float travelled = age * (1 - 0.5f * t);
  Vec3 centre = p.origin + p.drift * travelled + Vec3(0, 0.5f * age, 0);
  const float size = p.size * (1 + 2.2f * t);
  // A growing puff rolls along the road rather than sinking into it (born a tyre's height up).
  centre.y = std::max(centre.y, p.origin.y - 0.35f + 0.4f * size);
  const float alpha = age < 0 || t >= 1 ? 0.0f : std::min(1.0f, age * 10) * (1 - t) * (1 - t);
  return {centre, size, alpha};
}

}  // namespace dravoline

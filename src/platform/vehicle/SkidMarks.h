#pragma once
// What sliding tyres leave behind, for the renderer: dark strips on the road that fade, and puffs
// of tyre smoke that drift up and thin out. Both live in rings of a fixed size, made once: when a
// ring is full the oldest entry makes room, so a long drift never allocates or grows.
// One scene object carries it; each car's TyreMarks writes into it.

#include <cstddef>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace dravoline {

class SkidMarks : public Component {
 public:
  static constexpr std::size_t kMarkCapacity = 4096;  // strips, ~0.35 m each
  static constexpr std::size_t kPuffCapacity = 256;

  struct Mark {
    Vec3 from{0}, to{0};  // the strip's middle line, just above the road
    Vec3 half_width{0};   // across the strip, half its width
    float strength = 1;   // 0 … 1: how dark it was laid
    double laid = 0;      // game time
  };
  struct Puff {
    Vec3 origin{0};
    Vec3 drift{0};   // m/s
    float size = 1;  // m across at its birth
    double born = 0;
  };

  float mark_seconds = 40;    // a mark fades out over this long
  float puff_seconds = 1.6f;  // a puff's life

  SkidMarks();

  void add_mark(const Vec3& from, const Vec3& to, const Vec3& half_width, float strength);
  void add_puff(const Vec3& origin, const Vec3& drift, float size);

  // Oldest first.
  std::size_t mark_count() const { return mark_count_; }
  const Mark& mark(std::size_t i) const { return marks_[(mark_head_ + i) % kMarkCapacity]; }
  std::size_t puff_count() const { return puff_count_; }
  const Puff& puff(std::size_t i) const { return puffs_[(puff_head_ + i) % kPuffCapacity]; }
  // Storage reserved for each ring (it never changes).
  std::size_t mark_storage() const { return marks_.capacity(); }
  std::size_t puff_storage() const { return puffs_.capacity(); }

  // How dark a mark is now (0 once faded), and a puff's centre, size and opacity at game time
  // `now` (opacity 0 once it is gone).
  float mark_alpha(const Mark& m, double now) const;
  struct PuffState {
    Vec3 centre;
    float size;
    float alpha;
  };
  PuffState puff_at(const Puff& p, double now) const;

 private:
  std::vector<Mark> marks_;
  std::vector<Puff> puffs_;
  std::size_t mark_head_ = 0, mark_count_ = 0;
  std::size_t puff_head_ = 0, puff_count_ = 0;
};

}  // namespace dravoline

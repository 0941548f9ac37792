#pragma once
// A drift track as the play scene built it: the island in the middle, the fence round it and
// the entry point, read from the scene's objects.

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/physics/BoxCollider.h"

namespace dravoline::test {

struct TrackShape {
  Vec2 centre{0, 0};
  Vec2 island_half{0, 0};
  Vec2 fence_half{0, 0};
  Vec3 entry{0, 0, 0};
  float entry_yaw = 0;

  // Track 0, 1 or 2 (zones "1", "2", "3").
  static TrackShape of(const Engine& e, int track) {
    GameObject* area = e.find("track_area" + std::to_string(track + 1));
    GameObject* island = area->find_child("island");
    GameObject* start = e.find("trackStartPoint" + std::to_string(track));
    const Vec3 size = island->get_component<BoxCollider>()->size;
    TrackShape t;
    t.centre = {island->position().x, island->position().z};
    t.island_half = {size.x / 2, size.z / 2};
    // One fence of each pair may have its bay's opening (and so come in two pieces).
    auto fence = [&](const char* a, const char* b) {
      GameObject* f = area->find_child(a);
      return f ? f : area->find_child(b);
    };
    t.fence_half = {std::abs(fence("fence_e", "fence_w")->local_position().x),
                    std::abs(fence("fence_n", "fence_s")->local_position().z)};
    t.entry = start->position();
    const Vec3 f = start->forward();
    t.entry_yaw = std::atan2(f.x, f.z) * kRad2Deg;
    return t;
  }

  // Metres from `p` to the island's edge and to the fence, on the ground (negative: on or past).
  float island_gap(Vec2 p) const {
    const Vec2 q = glm::abs(p - centre) - island_half;
    return q.x > 0 || q.y > 0 ? glm::length(glm::max(q, Vec2(0))) : std::max(q.x, q.y);
  }
  float fence_gap(Vec2 p) const {
    const Vec2 q = fence_half - glm::abs(p - centre);
    return std::min(q.x, q.y);
  }
};

}  // namespace dravoline::test

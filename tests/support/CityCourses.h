#pragma once
// Where the scripted drivers drive in the city: the streets round block (2, 4), whose four
// crossings hold no mission zone, and the open square (2, 0).

#include <vector>

#include "platform/core/Math.h"
#include "scenes/CityLayout.h"

namespace dravoline::test {

struct CityCourses {
  std::vector<Vec2> block;   // clockwise from the block's south-west crossing
  Vec2 square{0, 0};         // the middle of the square
  float square_radius = 20;  // a circle that keeps well off the blocks round the square

  // Where each driver is put down: a little way up the block's first street, heading along it;
  // on the square's circle, heading round it clockwise.
  Vec3 block_start() const { return {block[0].x, 0.5f, block[0].y + 12}; }
  float block_start_yaw() const { return 0; }
  Vec3 square_start() const { return {square.x - square_radius, 0.5f, square.y}; }
  float square_start_yaw() const { return 0; }

  static CityCourses of(const CityLayout& c) {
    const CityGrid& g = c.grid;
    CityCourses out;
    const float w = g.street_x(2), e = g.street_x(3), s = g.street_z(4), n = g.street_z(5);
    out.block = {{w, s}, {w, n}, {e, n}, {e, s}};
    const Vec3 sq = g.block_center(2, 0);
    out.square = {sq.x, sq.z};
    return out;
  }
};

}  // namespace dravoline::test

#pragma once
// Which squares of a window a drawing touched, on a grid of `tile`-pixel squares: the cached UI
// is copied onto each frame only where it has something.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace dravoline {

struct TileCoverage {
  static constexpr int kTile = 32;  // pixels
  int columns = 0, rows = 0;
  std::vector<std::uint8_t> marks;  // rows × columns, top row first

  void reset(int width, int height) {
    columns = (std::max(width, 0) + kTile - 1) / kTile;
    rows = (std::max(height, 0) + kTile - 1) / kTile;
    marks.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), 0);
  }
  // A box in window pixels (y down).
  void mark(float x0, float y0, float x1, float y1) {
    const int c0 = std::max(0, static_cast<int>(std::floor(x0)) / kTile);
    const int r0 = std::max(0, static_cast<int>(std::floor(y0)) / kTile);
    const int c1 = std::min(columns - 1, static_cast<int>(std::ceil(x1)) / kTile);
    const int r1 = std::min(rows - 1, static_cast<int>(std::ceil(y1)) / kTile);
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c) marks[static_cast<std::size_t>(r * columns + c)] = 1;
  }
  bool marked(int column, int row) const {
    return marks[static_cast<std::size_t>(row * columns + column)] != 0;
  }
};

}  // namespace dravoline

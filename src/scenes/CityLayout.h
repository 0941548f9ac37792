#pragma once
// The play scene's city as the data file assets/city.json describes it: a grid of streets and
// blocks, open squares, ramps, the harbour, the three drift tracks, the ten mission start zones,
// helicopters and fires.

#include <array>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/core/Math.h"

namespace dravoline {

// What a city file may ask for: every position and size within 100 km of the origin, and a
// city small enough to load in well under a second.
inline constexpr double kCityLimitMetres = 100000;
inline constexpr int kCityMaxBlocks = 100;  // a side
inline constexpr std::size_t kCityMaxRamps = 1000;
inline constexpr std::size_t kCityMaxProps = 1000;  // helicopters, fires

struct CityGrid {
  int blocks_x = 5, blocks_z = 5;
  float block_size = 70, street_width = 22;
  Vec3 origin{0, 0, 0};  // centre of the south-west corner crossing

  // Centre line of street i (0…blocks) along x or z.
  float street_x(int i) const {
    return origin.x + static_cast<float>(i) * (block_size + street_width);
  }
  float street_z(int i) const {
    return origin.z + static_cast<float>(i) * (block_size + street_width);
  }
  // Centre of block (bx, bz).
  Vec3 block_center(int bx, int bz) const {
    const float half = (block_size + street_width) / 2;
    return {street_x(bx) + half, origin.y, street_z(bz) + half};
  }
  float west() const { return street_x(0) - street_width / 2; }
  float east() const { return street_x(blocks_x) + street_width / 2; }
  float south() const { return street_z(0) - street_width / 2; }
  float north() const { return street_z(blocks_z) + street_width / 2; }
};

struct Ramp {
  Vec3 position;
  float yaw, length, width, height;
};

struct Harbour {
  float quay_z, water_level, water_depth, width, length;
};

// An opening in a track's fence onto a walled bay, where a mission's destination can stand off
// the driving line.
struct TrackBay {
  enum Side { north, south, east, west } side = west;
  float width = 12, depth = 14;
};

struct DriftTrack {
  Vec3 zone;   // the entry zone in the city
  Vec3 entry;  // where the car is put inside the track
  float entry_yaw;
  Vec3 exit;  // where the car comes back to the city
  float exit_yaw;
  Vec3 center;  // the fenced area
  Vec2 size;
  std::optional<TrackBay> bay;

  // Half the island in the middle of the track, on x and z: it covers 35% of the track each way.
  Vec2 island_half() const { return size * 0.175f; }
};

struct CityLayout {
  CityGrid grid;
  std::vector<std::array<int, 2>> squares;
  int buildings_per_block = 4;
  float min_height = 10, max_height = 40;
  unsigned seed = 1;
  std::vector<Ramp> ramps;
  Harbour harbour{};
  std::array<DriftTrack, 3> tracks{};
  std::array<Vec3, 10> missions{};
  std::vector<Vec3> helicopters;
  std::vector<Vec3> fires;

  bool is_square(int bx, int bz) const;
};

// Reads and checks the file; throws DataError naming the file and what is wrong.
CityLayout load_city_layout(const std::filesystem::path& file);

}  // namespace dravoline

/*
 * Reads the city's JSON file into a CityLayout and rejects values the city cannot be built from.
 * load_city_layout walks the document section by section through one JsonReader, and the small
 * helpers above it turn members into floats and vectors while passing along a path such as
 * "ramps[2].yaw" for the error message. The grid has to be read first, since squares and the
 * harbour are checked against it. Each track is finished with check_entry, which needs that
 * track's centre, size and entry already filled in.
 */
#include "scenes/CityLayout.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "platform/core/JsonFile.h"

namespace dravoline {

bool CityLayout::is_square(int bx, int bz) const {
  return std::any_of(squares.begin(), squares.end(),
                     [&](const std::array<int, 2>& s) { return s[0] == bx && s[1] == bz; });
}

namespace {

std::string at(const std::string& where, std::size_t i) {
  return where + "[" + std::to_string(i) + "]";
}

// Doubles as the upper bound for sizes, which positive() then also holds above 0.
constexpr NumberRange kPosition{-kCityLimitMetres, kCityLimitMetres};
constexpr NumberRange kYaw{-360, 360};

Vec3 vec3(const JsonReader& r, const nlohmann::json& v, const std::string& where) {
  auto n = r.numbers(v, 3, where, kPosition);
  return {static_cast<float>(n[0]), static_cast<float>(n[1]), static_cast<float>(n[2])};
}

// A size: above 0, at most the world's reach.
float positive(const JsonReader& r, const nlohmann::json& obj, const std::string& key,
               const std::string& where) {
  const double v = r.number(r.member(obj, key, where), where + "." + key, kPosition);
  if (v <= 0) r.fail(where + "." + key, "must be greater than 0");
  return static_cast<float>(v);
}

float coordinate(const JsonReader& r, const nlohmann::json& obj, const std::string& key,
                 const std::string& where, NumberRange range = kPosition) {
  return static_cast<float>(r.number(r.member(obj, key, where), where + "." + key, range));
}

// A car put on a track's entry point drives off along the lane between the island and the
// fence: it starts clear of both and does not face the island.
void check_entry(const JsonReader& r, const DriftTrack& t, const std::string& where) {
  // Used whole as the gap to island and fence, and halved below as the car's half width.
  constexpr float kRoom = 3;  // the car's reach from its centre, and a little
  // From here on positions are relative to the track's centre, and a Vec2's y stands for world z.
  const Vec2 p{t.entry.x - t.center.x, t.entry.z - t.center.z};
  const Vec2 island = t.island_half(), fence = t.size * 0.5f;
  // The point is outside the island once it clears it on one axis, hence the max; inside the fence
  // it must hold on both axes. On a 100 by 80 track the island's half is 17.5 by 14, so an entry
  // 30 east of the centre clears it by 12.5.
  const Vec2 out = glm::abs(p) - island;
  const bool clear = std::max(out.x, out.y) > kRoom && std::abs(p.x) < fence.x - kRoom &&
                     std::abs(p.y) < fence.y - kRoom;
  if (!clear) r.fail(where, "must lie in the lane between the island and the fence");
  // The ray ahead against the island's rectangle widened by half a car (slabs on x and z).
  const Vec2 f{std::sin(t.entry_yaw * kDeg2Rad), std::cos(t.entry_yaw * kDeg2Rad)};
  // Yaw 0 points along +z and yaw 90 along +x, so f[0] is the x slab and f[1] the z slab.
  const Vec2 wide = island + Vec2(kRoom / 2);
  // Starting near at 0 drops the part of the line behind the car, so an island at its back does
  // not count.
  float near = 0, far = 1e9f;
  for (int a = 0; a < 2; ++a) {
    // Parallel to this slab, dividing would blow up. Outside the slab the ray can never hit;
    // inside it, this axis sets no limit.
    if (std::abs(f[a]) < 1e-6f) {
      if (std::abs(p[a]) > wide[a]) return;
      continue;
    }
    const float t0 = (-wide[a] - p[a]) / f[a], t1 = (wide[a] - p[a]) / f[a];
    near = std::max(near, std::min(t0, t1));
    far = std::min(far, std::max(t0, t1));
  }
  // The ray meets the rectangle only if the two slab intervals overlap. On that 100 by 80 track, a
  // car 30 east facing west (yaw 270) gets near 11 and far 49 and fails; at yaw 0 it returns
  // early, as 30 is beyond the widened 19.
  if (near <= far) r.fail(where, "faces the island; it must point along its lane");
}

}  // namespace

CityLayout load_city_layout(const std::filesystem::path& file) {
  const nlohmann::json doc = read_json_file(file);
  JsonReader r(file);
  CityLayout c;

  const auto& grid = r.member(doc, "grid", "");
  c.grid.blocks_x =
      r.integer(r.member(grid, "blocks_x", "grid"), "grid.blocks_x", 1, kCityMaxBlocks);
  c.grid.blocks_z =
      r.integer(r.member(grid, "blocks_z", "grid"), "grid.blocks_z", 1, kCityMaxBlocks);
  c.grid.block_size = positive(r, grid, "block_size", "grid");
  c.grid.street_width = positive(r, grid, "street_width", "grid");
  c.grid.origin = vec3(r, r.member(grid, "origin", "grid"), "grid.origin");
  // Block count and sizes can each be in range and still multiply past the limit: 100 blocks at
  // 2000 m a step reach 200 km. So the outer edges are checked too.
  for (float edge : {c.grid.west(), c.grid.east(), c.grid.south(), c.grid.north()})
    if (std::abs(edge) > kCityLimitMetres)
      r.fail("grid", "reaches more than 100 km from the origin");

  const auto& squares = r.array(r.member(doc, "squares", ""), "squares");
  std::set<std::array<int, 2>> seen;
  for (std::size_t i = 0; i < squares.size(); ++i) {
    const std::string w = at("squares", i);
    const auto& s = squares[i];
    // Must come before s[0] and s[1] are read, and counts on fail not returning.
    if (!s.is_array() || s.size() != 2) r.fail(w, "expected an array of 2 block numbers");
    const int bx = r.integer(s[0], w + "[0]"), bz = r.integer(s[1], w + "[1]");
    if (bx < 0 || bz < 0 || bx >= c.grid.blocks_x || bz >= c.grid.blocks_z)
      r.fail(w, "names a block outside the grid");
    if (!seen.insert({bx, bz}).second) r.fail(w, "names a block that is already a square");
    c.squares.push_back({bx, bz});
  }

  const auto& b = r.member(doc, "buildings", "");
  c.buildings_per_block = r.integer(r.member(b, "per_block", "buildings"), "buildings.per_block");
  if (c.buildings_per_block != 1 && c.buildings_per_block != 4)
    r.fail("buildings.per_block", "must be 1 or 4");
  c.min_height = positive(r, b, "min_height", "buildings");
  c.max_height = positive(r, b, "max_height", "buildings");
  if (c.max_height < c.min_height) r.fail("buildings", "max_height is below min_height");
  // A negative seed wraps round to a large unsigned value instead of being refused.
  c.seed = static_cast<unsigned>(r.integer(r.member(b, "seed", "buildings"), "buildings.seed"));

  const auto& ramps = r.array(r.member(doc, "ramps", ""), "ramps", 0, kCityMaxRamps);
  for (std::size_t i = 0; i < ramps.size(); ++i) {
    const std::string w = at("ramps", i);
    // The values follow the field order of Ramp; the last four are all floats, so a swap would
    // still compile.
    Ramp ramp{vec3(r, r.member(ramps[i], "position", w), w + ".position"),
              coordinate(r, ramps[i], "yaw", w, kYaw), positive(r, ramps[i], "length", w),
              positive(r, ramps[i], "width", w), positive(r, ramps[i], "height", w)};
    c.ramps.push_back(ramp);
  }

  const auto& h = r.member(doc, "harbour", "");
  c.harbour.quay_z = coordinate(r, h, "quay_z", "harbour");
  c.harbour.water_level = coordinate(r, h, "water_level", "harbour");
  c.harbour.water_depth = positive(r, h, "water_depth", "harbour");
  c.harbour.width = positive(r, h, "width", "harbour");
  c.harbour.length = positive(r, h, "length", "harbour");
  // z grows to the north, so south means a smaller z. With the default grid the southern edge is
  // -11, and a quay at exactly -11 is refused.
  if (c.harbour.quay_z >= c.grid.south()) r.fail("harbour.quay_z", "must lie south of the streets");

  const auto& tracks = r.array(r.member(doc, "tracks", ""), "tracks");
  if (tracks.size() != 3) r.fail("tracks", "expected exactly 3 drift tracks");
  for (std::size_t i = 0; i < 3; ++i) {
    const std::string w = at("tracks", i);
    DriftTrack& t = c.tracks[i];
    t.zone = vec3(r, r.member(tracks[i], "zone", w), w + ".zone");
    // Four numbers: x, y, z and yaw. They share the position range, so the yaw needs its own limit
    // below; 400 would pass as a position.
    auto entry = r.numbers(r.member(tracks[i], "entry", w), 4, w + ".entry", kPosition);
    auto exit = r.numbers(r.member(tracks[i], "exit", w), 4, w + ".exit", kPosition);
    if (std::abs(entry[3]) > kYaw.hi) r.fail(w + ".entry[3]", "must be from -360 to 360");
    if (std::abs(exit[3]) > kYaw.hi) r.fail(w + ".exit[3]", "must be from -360 to 360");
    t.entry = {static_cast<float>(entry[0]), static_cast<float>(entry[1]),
               static_cast<float>(entry[2])};
    t.entry_yaw = static_cast<float>(entry[3]);
    t.exit = {static_cast<float>(exit[0]), static_cast<float>(exit[1]),
              static_cast<float>(exit[2])};
    t.exit_yaw = static_cast<float>(exit[3]);
    t.center = vec3(r, r.member(tracks[i], "center", w), w + ".center");
    auto size = r.numbers(r.member(tracks[i], "size", w), 2, w + ".size", kPosition);
    if (size[0] <= 0 || size[1] <= 0) r.fail(w + ".size", "must be greater than 0");
    t.size = {static_cast<float>(size[0]), static_cast<float>(size[1])};
    // The bay is optional; without it t.bay stays empty.
    if (auto it = tracks[i].find("bay"); it != tracks[i].end()) {
      const std::string bw = w + ".bay";
      TrackBay bay;
      const auto& side = r.member(*it, "side", bw);
      const std::string s = side.is_string() ? side.get<std::string>() : "";
      if (s == "north")
        bay.side = TrackBay::north;
      else if (s == "south")
        bay.side = TrackBay::south;
      else if (s == "east")
        bay.side = TrackBay::east;
      else if (s == "west")
        bay.side = TrackBay::west;
      else
        r.fail(bw + ".side", "expected north, south, east or west");
      bay.width = positive(r, *it, "width", bw);
      bay.depth = positive(r, *it, "depth", bw);
      const float fence =
          bay.side == TrackBay::north || bay.side == TrackBay::south ? t.size.x : t.size.y;
      // A north or south fence runs along x, an east or west one along z. On a 100 by 80 track a
      // west bay may be at most 78 wide.
      if (bay.width > fence - 2) r.fail(bw + ".width", "is wider than its fence");
      t.bay = bay;
    }
    check_entry(r, t, w + ".entry");
  }

  const auto& missions = r.array(r.member(doc, "missions", ""), "missions");
  if (missions.size() != 10) r.fail("missions", "expected exactly 10 start zones");
  for (std::size_t i = 0; i < 10; ++i) c.missions[i] = vec3(r, missions[i], at("missions", i));

  const auto& helis = r.array(r.member(doc, "helicopters", ""), "helicopters", 0, kCityMaxProps);
  for (std::size_t i = 0; i < helis.size(); ++i)
    c.helicopters.push_back(vec3(r, helis[i], at("helicopters", i)));
  const auto& fires = r.array(r.member(doc, "fires", ""), "fires", 0, kCityMaxProps);
  for (std::size_t i = 0; i < fires.size(); ++i)
    c.fires.push_back(vec3(r, fires[i], at("fires", i)));
  return c;
}

}  // namespace dravoline

#include "scenes/CityBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "scenes/MeshParts.h"
#include "world/ActiveFire.h"
#include "world/Heli_rotate.h"
#include "world/WorldBounds.h"

namespace dravoline {

namespace {

constexpr Vec4 kAsphalt{0.17f, 0.18f, 0.2f, 1};
constexpr Vec4 kSidewalk{0.5f, 0.5f, 0.48f, 1};
constexpr Vec4 kGrass{0.22f, 0.38f, 0.2f, 1};
constexpr Vec4 kLine{0.95f, 0.9f, 0.6f, 1};
constexpr Vec4 kConcrete{0.55f, 0.55f, 0.56f, 1};
constexpr Vec4 kWater{0.1f, 0.3f, 0.55f, 0.85f};
constexpr Vec4 kFence{0.85f, 0.85f, 0.88f, 1};
constexpr Vec4 kZone{1.0f, 0.75f, 0.1f, 0.6f};
constexpr Vec4 kTrackZone{0.2f, 0.9f, 1.0f, 0.6f};

// A glowing disc on the ground with a trigger volume above it.
GameObject& zone_marker(GameObject& parent, const std::string& name, const Vec3& pos,
                        const Vec4& color) {
  GameObject& zone = ground_trigger(parent, name, pos, {8, 4, 8});
  mesh_part(zone, "marker", {0, 0.05f, 0}, MeshShape::cylinder, {8, 0.1f, 8}, color, 0.8f);
  mesh_part(zone, "beam", {0, 3, 0}, MeshShape::cylinder, {0.6f, 6, 0.6f}, color, 1.0f);
  return zone;
}

constexpr float kWallHeight = 6, kWallThickness = 4;

// A wall along one side of an area, its inner face on the area's edge, from `bottom` up to the
// wall's height: thick enough that a car at full speed cannot pass through it in one step.
void edge_wall(GameObject& parent, const std::string& name, const WorldBounds::Area& a, char side,
               float bottom) {
  const float h = kWallHeight - bottom, y = bottom + h / 2, t = kWallThickness;
  const float w = a.x1 - a.x0 + 2 * t, d = a.z1 - a.z0 + 2 * t;
  const float cx = (a.x0 + a.x1) / 2, cz = (a.z0 + a.z1) / 2;
  switch (side) {
    case 'w':
      solid_box(parent, name, {a.x0 - t / 2, y, cz}, {t, h, d}, kFence);
      break;
    case 'e':
      solid_box(parent, name, {a.x1 + t / 2, y, cz}, {t, h, d}, kFence);
      break;
    case 's':
      solid_box(parent, name, {cx, y, a.z0 - t / 2}, {w, h, t}, kFence);
      break;
    default:
      solid_box(parent, name, {cx, y, a.z1 + t / 2}, {w, h, t}, kFence);
      break;
  }
}

// The world ends at walls a player can see: round the city (its south side the harbour basin's
// far sea wall, its east and west walls running down to the basin's floor) and round each drift
// track's surroundings, which the city reaches only by the tracks' entry and exit points.
void build_edges(GameObject& city, const CityLayout& c) {
  GameObject& edge = city.engine().create("world_edge", &city);
  const std::vector<WorldBounds::Area> areas = play_areas(c);
  const float floor = c.harbour.water_level - c.harbour.water_depth - 0.5f;
  for (std::size_t i = 0; i < areas.size(); ++i) {
    const std::string n = i == 0 ? "city" : "track" + std::to_string(i);
    const float bottom = i == 0 ? floor : -1;
    for (char side : {'w', 'e', 's', 'n'})
      edge_wall(edge, n + "_wall_" + side, areas[i], side, bottom);
  }
}

// How far a street, a square's surface or the grass runs under its neighbour.
constexpr float kUnderlap = 1;

// One slab, 1 m deep, carries the city and the drift tracks around it. Inside the grid the
// streets, pavements and squares cover it all, so its grass is drawn only as a ring around the
// grid (reaching a little under the outer streets): the ground is then shaded once where the
// city stands, not twice.
struct Span {
  float x0, z0, x1, z1;
};
void build_ground(GameObject& city, const Span& slab, const Span& grid) {
  GameObject& ground = city.engine().create("ground", &city);
  const Vec3 centre{(slab.x0 + slab.x1) / 2, -0.5f, (slab.z0 + slab.z1) / 2};
  ground.set_local_position(centre);
  ground.add_component<BoxCollider>().size = {slab.x1 - slab.x0, 1, slab.z1 - slab.z0};
  const Span hole{std::clamp(grid.x0 + kUnderlap, slab.x0, slab.x1),
                  std::clamp(grid.z0 + kUnderlap, slab.z0, slab.z1),
                  std::clamp(grid.x1 - kUnderlap, slab.x0, slab.x1),
                  std::clamp(grid.z1 - kUnderlap, slab.z0, slab.z1)};
  const auto piece = [&](float x0, float z0, float x1, float z1) {
    if (x1 - x0 <= 0 || z1 - z0 <= 0) return;
    add_mesh(ground, MeshShape::box, {x1 - x0, 1, z1 - z0}, kGrass).offset =
        Vec3{(x0 + x1) / 2, -0.5f, (z0 + z1) / 2} - centre;
  };
  if (hole.x1 <= hole.x0 || hole.z1 <= hole.z0) {
    piece(slab.x0, slab.z0, slab.x1, slab.z1);
    return;
  }
  piece(slab.x0, slab.z0, hole.x0, slab.z1);  // west, the whole depth
  piece(hole.x1, slab.z0, slab.x1, slab.z1);  // east
  piece(hole.x0, slab.z0, hole.x1, hole.z0);  // south, between the two
  piece(hole.x0, hole.z1, hole.x1, slab.z1);  // north
}

void build_streets(GameObject& city, const CityLayout& c) {
  const CityGrid& g = c.grid;
  const float w = g.east() - g.west(), d = g.north() - g.south();
  const Vec3 mid{(g.east() + g.west()) / 2, 0, (g.north() + g.south()) / 2};
  // One slab carries the city and the drift tracks around it; it ends at the harbour's quay.
  float x0 = g.west() - 60, x1 = g.east() + 60, z1 = g.north() + 60;
  for (const DriftTrack& t : c.tracks) {
    x0 = std::min(x0, t.center.x - t.size.x / 2 - 30);
    x1 = std::max(x1, t.center.x + t.size.x / 2 + 30);
    z1 = std::max(z1, t.center.z + t.size.y / 2 + 30);
  }
  const float z0 = c.harbour.quay_z;
  build_ground(city, {x0, z0, x1, z1}, {g.west(), g.south(), g.east(), g.north()});
  build_edges(city, c);
  // The streets reach a little under the pavements on either side, so that no crack opens
  // between a street's edge and a pavement's where the ground under them is not drawn.
  GameObject& streets = city.engine().create("streets", &city);
  for (int i = 0; i <= g.blocks_x; ++i)
    mesh_part(streets, "street_x" + std::to_string(i), {g.street_x(i), 0.01f, mid.z},
              MeshShape::plane, {g.street_width + 2 * kUnderlap, 1, d}, kAsphalt);
  for (int i = 0; i <= g.blocks_z; ++i)
    mesh_part(streets, "street_z" + std::to_string(i), {mid.x, 0.015f, g.street_z(i)},
              MeshShape::plane, {w, 1, g.street_width + 2 * kUnderlap}, kAsphalt);
  for (int i = 0; i <= g.blocks_x; ++i)
    mesh_part(streets, "line_x" + std::to_string(i), {g.street_x(i), 0.02f, mid.z},
              MeshShape::plane, {0.25f, 1, d}, kLine, 0.2f);
  for (int i = 0; i <= g.blocks_z; ++i)
    mesh_part(streets, "line_z" + std::to_string(i), {mid.x, 0.025f, g.street_z(i)},
              MeshShape::plane, {w, 1, 0.25f}, kLine, 0.2f);
}

void build_blocks(GameObject& city, const CityLayout& c) {
  const CityGrid& g = c.grid;
  std::mt19937 rng(c.seed);
  std::uniform_real_distribution<float> height(c.min_height, c.max_height);
  std::uniform_real_distribution<float> shade(0.35f, 0.85f);
  std::uniform_int_distribution<int> hue(0, 3);
  GameObject& blocks = city.engine().create("blocks", &city);
  for (int bx = 0; bx < g.blocks_x; ++bx) {
    for (int bz = 0; bz < g.blocks_z; ++bz) {
      const Vec3 center = g.block_center(bx, bz);
      const std::string id = std::to_string(bx) + "_" + std::to_string(bz);
      if (c.is_square(bx, bz)) {
        // An open square for drifting: asphalt with painted circles.
        GameObject& sq = city.engine().create("square_" + id, &blocks);
        sq.set_position(center);
        // Under the streets' level, so that its edges run under them.
        mesh_part(sq, "surface", {0, 0.005f, 0}, MeshShape::plane,
                  {g.block_size + 2 * kUnderlap, 1, g.block_size + 2 * kUnderlap},
                  {0.24f, 0.25f, 0.28f, 1});
        mesh_part(sq, "circle", {0, 0.03f, 0}, MeshShape::cylinder, {40, 0.01f, 40},
                  {0.32f, 0.33f, 0.36f, 1});
        continue;
      }
      GameObject& blk = city.engine().create("block_" + id, &blocks);
      blk.set_position(center);
      solid_box(blk, "sidewalk", {0, 0.1f, 0}, {g.block_size, 0.2f, g.block_size}, kSidewalk);
      const int per_side = c.buildings_per_block == 4 ? 2 : 1;
      const float cell = g.block_size / static_cast<float>(per_side);
      for (int i = 0; i < per_side; ++i) {
        for (int j = 0; j < per_side; ++j) {
          const float h = height(rng);
          const float s = shade(rng);
          const int tint = hue(rng);
          Vec4 color{s, s, s * 1.05f, 1};
          if (tint == 1) color = {s * 1.05f, s * 0.9f, s * 0.75f, 1};
          if (tint == 2) color = {s * 0.75f, s * 0.85f, s, 1};
          const float ox = (static_cast<float>(i) + 0.5f) * cell - g.block_size / 2;
          const float oz = (static_cast<float>(j) + 0.5f) * cell - g.block_size / 2;
          const float fw = cell - 8;
          GameObject& b = solid_box(blk, "building" + std::to_string(i * per_side + j),
                                    {ox, 0.2f + h / 2, oz}, {fw, h, fw}, color);
          // Rows of lit windows on two faces.
          mesh_part(b, "windows_s", {0, 0, -fw / 2 - 0.05f}, MeshShape::box,
                    {fw * 0.8f, h * 0.85f, 0.05f}, {0.9f, 0.85f, 0.55f, 1}, 0.25f);
          mesh_part(b, "windows_e", {fw / 2 + 0.05f, 0, 0}, MeshShape::box,
                    {0.05f, h * 0.85f, fw * 0.8f}, {0.9f, 0.85f, 0.55f, 1}, 0.25f);
        }
      }
    }
  }
}

void build_ramps(GameObject& city, const CityLayout& c) {
  GameObject& ramps = city.engine().create("ramps", &city);
  for (std::size_t i = 0; i < c.ramps.size(); ++i) {
    const Ramp& r = c.ramps[i];
    const float slope = std::atan2(r.height, r.length) * kRad2Deg;
    const float run = std::sqrt(r.length * r.length + r.height * r.height);
    GameObject& ramp = city.engine().create("ramp" + std::to_string(i), &ramps);
    ramp.set_position(r.position);
    ramp.set_euler_angles({0, r.yaw, 0});
    // A solid wedge: one thick box tilted so that its top face rises from the ground at the back
    // to the ramp's height at the front, and deep enough that its steep front face and its sides
    // reach into the ground. Nothing is left under it for a car to drive into.
    const float a = slope * kDeg2Rad;
    const float thick = r.height / std::cos(a) + 0.5f;
    solid_box(ramp, "wedge", {0, r.height / 2 - thick / 2 * std::cos(a), thick / 2 * std::sin(a)},
              {r.width, thick, run}, {0.85f, 0.45f, 0.1f, 1}, 0, -slope);
  }
}

void build_harbour(GameObject& city, const CityLayout& c, CityObjects& out) {
  const Harbour& h = c.harbour;
  GameObject& harbour = city.engine().create("harbour", &city);
  const float x = (c.grid.east() + c.grid.west()) / 2;
  // Ground stops at the quay; the harbour basin lies below it, south of the city.
  solid_box(harbour, "quay", {x, -0.5f, h.quay_z + 1}, {h.width, 1.0f, 2}, kConcrete);
  // The quay wall reaches the basin's floor; the basin's sides and far end are the city's walls.
  const float floor = h.water_level - h.water_depth;
  solid_box(harbour, "quay_wall", {x, floor / 2, h.quay_z}, {h.width, -floor, 1}, kConcrete);
  solid_box(harbour, "seabed", {x, h.water_level - h.water_depth, h.quay_z - h.length / 2},
            {h.width, 1, h.length}, {0.3f, 0.28f, 0.22f, 1});
  GameObject& water = city.engine().create("water", &harbour);
  water.set_position({x, h.water_level, h.quay_z - h.length / 2});
  add_mesh(water, MeshShape::plane, {h.width, 1, h.length}, kWater, 0.15f);
  auto& volume = water.add_component<BoxCollider>();
  volume.is_trigger = true;
  volume.size = {h.width, h.water_depth, h.length};
  volume.center = {0, -h.water_depth / 2 + 0.5f, 0};
  out.water = &water;
  for (int i = 0; i < 6; ++i)
    solid_box(harbour, "bollard" + std::to_string(i),
              {x - h.width * 0.4f + static_cast<float>(i) * h.width * 0.16f, 0.5f, h.quay_z + 1.5f},
              {0.6f, 1.0f, 0.6f}, {0.9f, 0.75f, 0.1f, 1});
}

// One side of a track's fence, centred at `mid` and running along `along` (x or z); the side
// that holds the bay gets an opening in its middle onto a walled bay outside the fence.
void build_fence(GameObject& area, const std::string& name, Vec2 mid, Vec2 along, float length,
                 const std::optional<TrackBay>& bay, TrackBay::Side side) {
  auto at = [&](float s, float out) {
    const Vec2 outward =
        glm::length(mid) > 0 ? glm::normalize(mid * Vec2{along.y, along.x}) : Vec2{};
    const Vec2 p = mid + along * s + outward * out;
    return Vec3{p.x, 1, p.y};
  };
  auto size = [&](float len, float across) {
    return along.x != 0 ? Vec3{len, 2, across} : Vec3{across, 2, len};
  };
  if (!bay || bay->side != side) {
    solid_box(area, name, at(0, 0), size(length, 0.4f), kFence);
    return;
  }
  // Two fence pieces either side of the opening.
  const float piece = (length - bay->width) / 2;
  const float off = bay->width / 2 + piece / 2;
  solid_box(area, name + "_a", at(-off, 0), size(piece, 0.4f), kFence);
  solid_box(area, name + "_b", at(off, 0), size(piece, 0.4f), kFence);
  // The bay's side walls and back wall.
  solid_box(area, name + "_bay_a", at(-bay->width / 2, bay->depth / 2), size(0.4f, bay->depth),
            kFence);
  solid_box(area, name + "_bay_b", at(bay->width / 2, bay->depth / 2), size(0.4f, bay->depth),
            kFence);
  solid_box(area, name + "_bay_back", at(0, bay->depth), size(bay->width + 0.4f, 0.4f), kFence);
  mesh_part(area, name + "_bay_floor", at(0, bay->depth / 2) - Vec3{0, 0.98f, 0}, MeshShape::plane,
            along.x != 0 ? Vec3{bay->width, 1, bay->depth} : Vec3{bay->depth, 1, bay->width},
            {0.2f, 0.2f, 0.24f, 1});
}

void build_tracks(GameObject& city, const CityLayout& c, CityObjects& out) {
  GameObject& tracks = city.engine().create("drift_tracks", &city);
  for (std::size_t i = 0; i < 3; ++i) {
    const DriftTrack& t = c.tracks[i];
    const std::string n = std::to_string(i + 1);
    GameObject& area = city.engine().create("track_area" + n, &tracks);
    area.set_position(t.center);
    mesh_part(area, "surface", {0, 0.02f, 0}, MeshShape::plane, {t.size.x, 1, t.size.y},
              {0.2f, 0.2f, 0.24f, 1});
    // The fence around the track.
    const float hx = t.size.x / 2, hz = t.size.y / 2;
    build_fence(area, "fence_n", {0, hz}, {1, 0}, t.size.x, t.bay, TrackBay::north);
    build_fence(area, "fence_s", {0, -hz}, {1, 0}, t.size.x, t.bay, TrackBay::south);
    build_fence(area, "fence_e", {hx, 0}, {0, 1}, t.size.y, t.bay, TrackBay::east);
    build_fence(area, "fence_w", {-hx, 0}, {0, 1}, t.size.y, t.bay, TrackBay::west);
    // An island in the middle to drift around, with cones.
    const Vec2 island = t.island_half() * 2.0f;
    solid_box(area, "island", {0, 0.4f, 0}, {island.x, 0.8f, island.y}, {0.25f, 0.45f, 0.22f, 1});
    for (int k = 0; k < 8; ++k) {
      const float a = static_cast<float>(k) * kPi / 4;
      mesh_part(area, "cone" + std::to_string(k),
                {std::cos(a) * t.size.x * 0.3f, 0.4f, std::sin(a) * t.size.y * 0.3f},
                MeshShape::cone, {0.5f, 0.8f, 0.5f}, {1, 0.45f, 0.05f, 1}, 0.2f);
    }
    out.track_zones[i] = &zone_marker(tracks, n, t.zone, kTrackZone);
    GameObject& start = city.engine().create("trackStartPoint" + std::to_string(i), &tracks);
    start.set_position(t.entry);
    start.set_euler_angles({0, t.entry_yaw, 0});
    auto& music = start.add_component<AudioSource>();
    music.clip = make_clip("track_music" + n, 40);
    music.loop = true;
    music.volume = 0.7f;
    out.track_starts[i] = &start;
    GameObject& exit = city.engine().create("trackExitPoint" + std::to_string(i), &tracks);
    exit.set_position(t.exit);
    exit.set_euler_angles({0, t.exit_yaw, 0});
    out.track_exits[i] = &exit;
  }
}

}  // namespace

GameObject& ground_trigger(GameObject& parent, const std::string& name, const Vec3& position,
                           const Vec3& size) {
  GameObject& o = parent.engine().create(name, &parent);
  o.set_position(position);
  auto& box = o.add_component<BoxCollider>();
  box.is_trigger = true;
  box.size = size;
  box.center = {0, size.y / 2, 0};
  return o;
}

GameObject& solid_box(GameObject& parent, const std::string& name, const Vec3& position,
                      const Vec3& size, const Vec4& color, float yaw, float pitch) {
  GameObject& o = parent.engine().create(name, &parent);
  o.set_local_position(position);
  if (yaw != 0 || pitch != 0) o.set_local_euler_angles({pitch, yaw, 0});
  add_mesh(o, MeshShape::box, size, color);
  o.add_component<BoxCollider>().size = size;
  return o;
}

std::vector<WorldBounds::Area> play_areas(const CityLayout& c) {
  const CityGrid& g = c.grid;
  const Harbour& h = c.harbour;
  const float mid = (g.east() + g.west()) / 2;
  const float half = std::max((g.east() - g.west()) / 2 + kCityVerge, h.width / 2);
  std::vector<WorldBounds::Area> out{
      {mid - half, h.quay_z - h.length, mid + half, g.north() + kCityVerge}};
  for (const DriftTrack& t : c.tracks)
    out.push_back({t.center.x - t.size.x / 2 - kTrackVerge, t.center.z - t.size.y / 2 - kTrackVerge,
                   t.center.x + t.size.x / 2 + kTrackVerge,
                   t.center.z + t.size.y / 2 + kTrackVerge});
  return out;
}

WorldBounds& build_world_bounds(Engine& e, const CityLayout& layout, const CityObjects& city) {
  auto& bounds = e.create("WorldBounds").add_component<WorldBounds>();
  bounds.areas = play_areas(layout);
  bounds.respawn_points.assign(city.respawns.begin(), city.respawns.end());
  return bounds;
}

CityObjects build_city(Engine& e, const CityLayout& c) {
  CityObjects out;
  GameObject& city = e.create("city");
  build_streets(city, c);
  build_blocks(city, c);
  build_ramps(city, c);
  build_harbour(city, c, out);
  build_tracks(city, c, out);

  GameObject& missions = e.create("missions");
  for (std::size_t i = 0; i < 10; ++i) {
    out.zones[i] = &zone_marker(missions, "M_Assign_obj" + std::to_string(i), c.missions[i], kZone);
    // Environments are roots: the mission timer knows its mission by its root's name.
    GameObject& env = e.create("M " + std::to_string(i + 1) + " Environment");
    env.set_active(false);
    out.environments[i] = &env;
  }
  GameObject& respawns = e.create("respawn_points");
  for (std::size_t i = 0; i < 10; ++i) {
    GameObject& p = e.create("MStartPoint" + std::to_string(i + 1), &respawns);
    out.respawns[i] = &p;
  }

  GameObject& props = e.create("props");
  for (std::size_t i = 0; i < c.helicopters.size(); ++i) {
    GameObject& heli = e.create("helicopter" + std::to_string(i), &props);
    heli.set_position(c.helicopters[i]);
    mesh_part(heli, "body", {0, 0, 0}, MeshShape::sphere, {3, 2.6f, 6}, {0.1f, 0.15f, 0.35f, 1});
    mesh_part(heli, "tail", {0, 0.3f, -5}, MeshShape::box, {0.5f, 0.6f, 5},
              {0.1f, 0.15f, 0.35f, 1});
    GameObject& main = mesh_part(heli, "main_rotor", {0, 1.6f, 0}, MeshShape::box, {12, 0.1f, 0.5f},
                                 {0.1f, 0.1f, 0.1f, 1});
    GameObject& back = mesh_part(heli, "back_rotor", {0.4f, 0.6f, -7.3f}, MeshShape::box,
                                 {0.1f, 2.2f, 0.3f}, {0.1f, 0.1f, 0.1f, 1});
    mesh_part(heli, "searchlight", {0, -1.3f, 2}, MeshShape::sphere, {0.6f, 0.6f, 0.6f},
              {1, 1, 0.9f, 1}, 1);
    auto& rot = heli.add_component<Heli_rotate>();
    rot.main_rotor = &main;
    rot.back_rotor = &back;
  }
  for (std::size_t i = 0; i < c.fires.size(); ++i) {
    GameObject& fire = ground_trigger(props, "fire" + std::to_string(i), c.fires[i], {30, 6, 30});
    GameObject& flames = e.create("flames", &fire);
    mesh_part(flames, "flame_core", {0, 1.2f, 0}, MeshShape::cone, {2.2f, 2.6f, 2.2f},
              {1, 0.45f, 0.05f, 1}, 1);
    mesh_part(flames, "flame_tip", {0, 2.4f, 0}, MeshShape::cone, {1.2f, 1.8f, 1.2f},
              {1, 0.85f, 0.2f, 1}, 1);
    flames.set_active(false);
    mesh_part(fire, "wreck", {0, 0.4f, 0}, MeshShape::box, {2, 0.8f, 4}, {0.15f, 0.12f, 0.1f, 1});
    fire.add_component<ActiveFire>();
  }
  return out;
}

}  // namespace dravoline

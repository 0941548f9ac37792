/*
 * Generates each shape by adding vertices to a Builder and joining the returned indices into
 * triangles. Callers pass a rough outward direction with each face, and Builder turns the winding
 * to match, so shape code need not track corner order. Positions are repeated wherever the normal
 * or the shade changes, since both belong to the vertex. build_mesh is the only way in, and each
 * call builds a fresh mesh.
 */
#include "desktop/MeshBuilder.h"

#include <cmath>

namespace dravoline {

namespace {

// Hub sectors are three segments wide and alternate in shade, so a multiple of 6 lets the pattern
// close evenly: 24 segments give 8 sectors.
constexpr int kRound = 24;  // segments around cylinders, wheels and cones

class Builder {
 public:
  MeshData data;

  // The normal may have any length except zero. Indices are 16 bits wide, so a mesh can address at
  // most 65536 vertices; the sphere, the largest here, has 13 × 21 = 273.
  std::uint16_t vertex(Vec3 p, Vec3 n, float shade = 1) {
    data.vertices.push_back({p, glm::normalize(n), shade});
    return static_cast<std::uint16_t>(data.vertices.size() - 1);
  }
  // Adds the triangle so that it faces along `outward`.
  void triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c, Vec3 outward) {
    const Vec3& pa = data.vertices[a].position;
    const Vec3 n = glm::cross(data.vertices[b].position - pa, data.vertices[c].position - pa);
    // Only the sign matters, so outward need not be exact or of unit length. With a at the origin,
    // b = (1, 0, 0) and c = (0, 0, 1), the cross product is (0, -1, 0); for an outward of +y the
    // dot is -1, and swapping b and c turns the face up.
    if (glm::dot(n, outward) < 0) std::swap(b, c);
    data.indices.insert(data.indices.end(), {a, b, c});
  }
  // The corners must follow the outline in order, either way round, because the quad is split
  // along the diagonal from a to c.
  void quad(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d, Vec3 outward) {
    triangle(a, b, c, outward);
    triangle(a, c, d, outward);
  }
};

// Each face has four vertices of its own, 24 in all, so that its normal stays flat up to the
// edges.
MeshData box() {
  Builder b;
  for (int axis = 0; axis < 3; ++axis)
    for (float sign : {-1.0f, 1.0f}) {
      Vec3 n(0);
      n[axis] = sign;
      // u must not be parallel to n, or the cross product below is zero and the face collapses;
      // the y faces therefore take x.
      const Vec3 u = axis == 1 ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
      const Vec3 v = glm::cross(n, u);
      const Vec3 c = n * 0.5f;
      auto a = b.vertex(c - u * 0.5f - v * 0.5f, n);
      auto bb = b.vertex(c + u * 0.5f - v * 0.5f, n);
      auto cc = b.vertex(c + u * 0.5f + v * 0.5f, n);
      auto d = b.vertex(c - u * 0.5f + v * 0.5f, n);
      b.quad(a, bb, cc, d, n);
    }
  // A member of a local is not moved implicitly on return, so without std::move both vectors would
  // be copied.
  return std::move(b.data);
}

// A grid rather than one quad, so that what is interpolated from the vertices (per-vertex
// lighting, fog) stays right across large ground planes.
MeshData plane() {
  constexpr int kCells = 8;
  Builder b;
  const Vec3 up(0, 1, 0);
  for (int z = 0; z <= kCells; ++z)
    for (int x = 0; x <= kCells; ++x)
      b.vertex({static_cast<float>(x) / kCells - 0.5f, 0, static_cast<float>(z) / kCells - 0.5f},
               up);
  // Must match the order in which the vertices were added, rows of 9 along x: at(2, 1) is 11.
  auto at = [](int x, int z) { return static_cast<std::uint16_t>(z * (kCells + 1) + x); };
  for (int z = 0; z < kCells; ++z)
    for (int x = 0; x < kCells; ++x)
      b.quad(at(x, z), at(x + 1, z), at(x + 1, z + 1), at(x, z + 1), up);
  return std::move(b.data);
}

// A cylinder along y (height 1, diameter 1), with shaded cap sectors for wheels.
MeshData cylinder(bool wheel) {
  Builder b;
  const float r = 0.5f;
  for (int i = 0; i < kRound; ++i) {
    const float a0 = 2 * kPi * static_cast<float>(i) / kRound;
    const float a1 = 2 * kPi * static_cast<float>(i + 1) / kRound;
    const Vec3 n0(std::cos(a0), 0, std::sin(a0)), n1(std::cos(a1), 0, std::sin(a1));
    const Vec3 mid = glm::normalize(n0 + n1);
    const float tread = wheel ? 0.7f : 1.0f;
    // The side normals point straight out from the axis, so adjoining segments agree along their
    // common edge and the side shades as round.
    auto s0 = b.vertex(n0 * r + Vec3(0, -0.5f, 0), n0, tread);
    auto s1 = b.vertex(n1 * r + Vec3(0, -0.5f, 0), n1, tread);
    auto s2 = b.vertex(n1 * r + Vec3(0, 0.5f, 0), n1, tread);
    auto s3 = b.vertex(n0 * r + Vec3(0, 0.5f, 0), n0, tread);
    b.quad(s0, s1, s2, s3, mid);
    // Alternating hub sectors make a wheel's spin visible.
    const float cap = wheel ? ((i / 3) % 2 ? 1.6f : 0.9f) : 1.0f;
    // The caps need their own rim vertices: the side's share the positions but have radial normals
    // and the tread's shade.
    for (float y : {-0.5f, 0.5f}) {
      const Vec3 n(0, y > 0 ? 1 : -1, 0);
      auto c = b.vertex({0, y, 0}, n, cap);
      auto e0 = b.vertex(n0 * r + Vec3(0, y, 0), n, cap);
      auto e1 = b.vertex(n1 * r + Vec3(0, y, 0), n, cap);
      b.triangle(c, e0, e1, n);
    }
  }
  return std::move(b.data);
}

MeshData wheel() {
  // The cylinder turned so that its axis is x.
  MeshData m = cylinder(true);
  // (x, y, z) becomes (y, -x, z), a quarter turn about z. Being a rotation and not a mirroring, it
  // keeps the winding outward, and normals turn the same way as positions.
  for (auto& v : m.vertices) {
    v.position = {v.position.y, -v.position.x, v.position.z};
    v.normal = {v.normal.y, -v.normal.x, v.normal.z};
  }
  return m;
}

MeshData cone() {
  Builder b;
  const float r = 0.5f;
  // The side runs from (0.5, -0.5) to (0, 0.5), direction (-0.5, 1); its dot product with the
  // normal (1, 0.5) is 0.
  const float slope = r;  // normal's rise over run: radius over height
  for (int i = 0; i < kRound; ++i) {
    const float a0 = 2 * kPi * static_cast<float>(i) / kRound;
    const float a1 = 2 * kPi * static_cast<float>(i + 1) / kRound;
    const float am = (a0 + a1) * 0.5f;
    const Vec3 d0(std::cos(a0), 0, std::sin(a0)), d1(std::cos(a1), 0, std::sin(a1)),
        dm(std::cos(am), 0, std::sin(am));
    // The tip has no single normal, so each segment gets its own tip vertex, facing along the
    // segment's middle.
    auto t = b.vertex({0, 0.5f, 0}, dm + Vec3(0, slope, 0));
    auto e0 = b.vertex(d0 * r + Vec3(0, -0.5f, 0), d0 + Vec3(0, slope, 0));
    auto e1 = b.vertex(d1 * r + Vec3(0, -0.5f, 0), d1 + Vec3(0, slope, 0));
    b.triangle(t, e0, e1, dm);
    const Vec3 down(0, -1, 0);
    auto c = b.vertex({0, -0.5f, 0}, down);
    auto f0 = b.vertex(d0 * r + Vec3(0, -0.5f, 0), down);
    auto f1 = b.vertex(d1 * r + Vec3(0, -0.5f, 0), down);
    b.triangle(c, f0, f1, down);
  }
  return std::move(b.data);
}

MeshData sphere() {
  Builder b;
  constexpr int kRings = 12, kSectors = 20;
  for (int ring = 0; ring <= kRings; ++ring) {
    const float phi = kPi * static_cast<float>(ring) / kRings;
    // The last column repeats the first one's positions, which lets at(ring, s + 1) close the
    // sphere without wrapping around.
    for (int s = 0; s <= kSectors; ++s) {
      const float theta = 2 * kPi * static_cast<float>(s) / kSectors;
      const Vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
      b.vertex(n * 0.5f, n);
    }
  }
  auto at = [](int ring, int s) { return static_cast<std::uint16_t>(ring * (kSectors + 1) + s); };
  for (int ring = 0; ring < kRings; ++ring)
    for (int s = 0; s < kSectors; ++s) {
      const auto a = at(ring, s), c = at(ring, s + 1), d = at(ring + 1, s + 1), e = at(ring + 1, s);
      // The sphere is centred on the origin, so the sum of two opposite corners points outwards.
      const Vec3 out = b.data.vertices[a].position + b.data.vertices[d].position;
      // At the first ring a and c are both the pole, and at the last d and e are, so the triangle
      // that would have no area is left out there.
      if (ring != 0) b.triangle(a, c, d, out);
      if (ring != kRings - 1) b.triangle(a, d, e, out);
    }
  return std::move(b.data);
}

}  // namespace

MeshData build_mesh(MeshShape shape) {
  switch (shape) {
    case MeshShape::box:
      return box();
    case MeshShape::cylinder:
      return cylinder(false);
    case MeshShape::sphere:
      return sphere();
    case MeshShape::plane:
      return plane();
    case MeshShape::wheel:
      return wheel();
    case MeshShape::cone:
      return cone();
  }
  // Reached only by a value outside the enumerators.
  return box();
}

}  // namespace dravoline

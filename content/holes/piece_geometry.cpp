/*
 * Builds each shape around its own origin from quads and triangles, then turns and moves the
 * result into the hole's frame. PieceTriangles picks the shape builder and applies the piece's
 * rotation and position last, so the builders can ignore both. The builders name corners in
 * whatever order is handy and pass a rough outward direction, from which AddTriangle settles the
 * winding. CupTriangles works directly in the hole's frame, as a cup has a position but no
 * rotation here.
 */
#include "content/holes/piece_geometry.h"

#include <cmath>

namespace golf {

using engine::Vector3;

// The other mesh's indices count from its own first vertex, so they are shifted by the vertices
// already here. With 6 vertices present, its index 2 becomes 8. The base must be read before the
// insert.
void TriangleMesh::Append(const TriangleMesh& other) {
  const int base = static_cast<int>(vertices.size());
  vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
  for (int i : other.triangles) triangles.push_back(base + i);
}

// Only the sign of the dot product counts, so `outward` may have any length and be merely roughly
// right, but must not be zero or lie in the triangle's plane: then the corners stay as given. Each
// triangle gets three vertices of its own, so faces meeting at an edge can have different normals.
void TriangleMesh::AddTriangle(Vector3 a, Vector3 b, Vector3 c, Vector3 outward) {
  if (engine::Dot(engine::Cross(b - a, c - a), outward) < 0) std::swap(b, c);
  const int base = static_cast<int>(vertices.size());
  vertices.insert(vertices.end(), {a, b, c});
  triangles.insert(triangles.end(), {base, base + 1, base + 2});
}

// Splits along the diagonal a-c. Each half is turned on its own, so the corners may go round
// either way.
void TriangleMesh::AddQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 outward) {
  AddTriangle(a, b, c, outward);
  AddTriangle(a, c, d, outward);
}

namespace {

// Direction of an angle around y: 0 degrees is +z, 90 is +x.
Vector3 Around(float degrees) {
  const float r = degrees * engine::Mathf::Deg2Rad;
  return {std::sin(r), 0, std::cos(r)};
}

// Centred on the origin, unlike the ramp, cylinder and curve, which stand on y = 0.
void Box(TriangleMesh& m, Vector3 size, PieceFaces faces) {
  const Vector3 h = size * 0.5f;
  auto corner = [&](float x, float y, float z) { return Vector3(x * h.x, y * h.y, z * h.z); };
  m.AddQuad(corner(-1, 1, -1), corner(-1, 1, 1), corner(1, 1, 1), corner(1, 1, -1), engine::Vectors::up);
  if (faces == PieceFaces::Top) return;
  m.AddQuad(corner(-1, -1, -1), corner(1, -1, -1), corner(1, -1, 1), corner(-1, -1, 1), engine::Vectors::down);
  m.AddQuad(corner(-1, -1, 1), corner(1, -1, 1), corner(1, 1, 1), corner(-1, 1, 1), engine::Vectors::forward);
  m.AddQuad(corner(-1, -1, -1), corner(-1, 1, -1), corner(1, 1, -1), corner(1, -1, -1), engine::Vectors::back);
  m.AddQuad(corner(1, -1, -1), corner(1, 1, -1), corner(1, 1, 1), corner(1, -1, 1), engine::Vectors::right);
  m.AddQuad(corner(-1, -1, -1), corner(-1, -1, 1), corner(-1, 1, 1), corner(-1, 1, -1), engine::Vectors::left);
}

void Ramp(TriangleMesh& m, Vector3 size, PieceFaces faces) {
  const float x = size.x / 2, z = size.z / 2, y = size.y;
  // Perpendicular to the slope, which runs along (0, size.y, size.z). For a ramp 1 high and 4 long
  // that is (0, 1, 4), and the normal (0, 4, -1) gives a dot product of 0.
  const Vector3 slopeNormal(0, size.z, -size.y);
  m.AddQuad({-x, 0, -z}, {-x, y, z}, {x, y, z}, {x, 0, -z}, slopeNormal);
  if (faces == PieceFaces::Top) return;
  m.AddQuad({-x, 0, -z}, {x, 0, -z}, {x, 0, z}, {-x, 0, z}, engine::Vectors::down);
  m.AddQuad({-x, 0, z}, {x, 0, z}, {x, y, z}, {-x, y, z}, engine::Vectors::forward);
  m.AddTriangle({x, 0, -z}, {x, y, z}, {x, 0, z}, engine::Vectors::right);
  m.AddTriangle({-x, 0, -z}, {-x, y, z}, {-x, 0, z}, engine::Vectors::left);
}

void Cylinder(TriangleMesh& m, float radius, float height, int segments, PieceFaces faces) {
  const Vector3 top(0, height, 0);
  for (int i = 0; i < segments; ++i) {
    const Vector3 a = Around(360.0f * static_cast<float>(i) / static_cast<float>(segments)) * radius;
    const Vector3 b = Around(360.0f * static_cast<float>(i + 1) / static_cast<float>(segments)) * radius;
    m.AddTriangle(top, a + top, b + top, engine::Vectors::up);
    if (faces == PieceFaces::Top) continue;
    // a + b points out through the middle of the side. Two segments would put a and b opposite
    // each other and the sum would vanish, hence the minimum of three in PieceTriangles.
    m.AddQuad(a, a + top, b + top, b, a + b);
    m.AddTriangle({0, 0, 0}, a, b, engine::Vectors::down);
  }
}

void Curve(TriangleMesh& m, const HolePiece& p, PieceFaces faces) {
  const float inner = p.radius - p.thickness / 2, outer = p.radius + p.thickness / 2;
  const Vector3 top(0, p.height, 0);
  // At least one step, as the angles below divide by n.
  const int n = std::max(p.segments, 1);
  for (int i = 0; i < n; ++i) {
    const float a0 = engine::Mathf::Lerp(p.fromDegrees, p.toDegrees, static_cast<float>(i) / static_cast<float>(n));
    const float a1 = engine::Mathf::Lerp(p.fromDegrees, p.toDegrees, static_cast<float>(i + 1) / static_cast<float>(n));
    const Vector3 d0 = Around(a0), d1 = Around(a1);
    m.AddQuad(d0 * inner + top, d0 * outer + top, d1 * outer + top, d1 * inner + top, engine::Vectors::up);
    if (faces == PieceFaces::Top) continue;
    // The sum of the two directions points away from the centre as long as one step turns less
    // than 180 degrees. The inner wall uses its opposite.
    m.AddQuad(d0 * outer, d0 * outer + top, d1 * outer + top, d1 * outer, d0 + d1);
    m.AddQuad(d0 * inner, d0 * inner + top, d1 * inner + top, d1 * inner, -(d0 + d1));
    m.AddQuad(d0 * inner, d0 * outer, d1 * outer, d1 * inner, engine::Vectors::down);
  }
  if (faces == PieceFaces::Top) return;
  // The two ends face away from the arc, along its tangent.
  const float sweep = p.toDegrees >= p.fromDegrees ? 1.0f : -1.0f;
  const Vector3 s = Around(p.fromDegrees), e = Around(p.toDegrees);
  // For an arc from 0 to 90 degrees the start cap faces -90 (-x) and the end cap 180 (-z). An arc
  // running backwards flips both through `sweep`.
  m.AddQuad(s * inner, s * outer, s * outer + top, s * inner + top, Around(p.fromDegrees - 90 * sweep));
  m.AddQuad(e * inner, e * outer, e * outer + top, e * inner + top, Around(p.toDegrees + 90 * sweep));
}

}  // namespace

TriangleMesh PieceTriangles(const HolePiece& piece, PieceFaces faces) {
  TriangleMesh m;
  switch (piece.shape) {
    case PieceShape::Box:
      Box(m, piece.size, faces);
      break;
    case PieceShape::Ramp:
      Ramp(m, piece.size, faces);
      break;
    case PieceShape::Cylinder:
      Cylinder(m, piece.radius, piece.height, std::max(piece.segments, 3), faces);
      break;
    case PieceShape::Curve:
      Curve(m, piece, faces);
      break;
    case PieceShape::Mesh:
      // Authored triangles are taken as they are: `faces` has no effect and their winding is not
      // checked.
      m.vertices = piece.vertices;
      m.triangles = piece.triangles;
      break;
  }
  const engine::Quaternion rotation = engine::Quaternions::Euler(piece.rotation);
  // Rotation comes first, so a piece turns about its own origin and not the hole's.
  for (Vector3& v : m.vertices) v = rotation * v + piece.position;
  return m;
}

// Each segment adds four parts from the outside in: the flat green, the slope down to the lip, the
// pit's wall facing the axis, and its floor. The rings nest only while holeRadius <= dipRadius <=
// green / 2.
TriangleMesh CupTriangles(const HoleCup& cup) {
  // Eight segments per side of the green, so its corners are ring points and its edges straight.
  constexpr int Segments = 32;
  TriangleMesh m;
  const Vector3 c = cup.position;
  const Vector3 lip(0, -cup.dip, 0), floor(0, -cup.dip - cup.depth, 0);
  for (int i = 0; i < Segments; ++i) {
    const float a0 = 360.0f * static_cast<float>(i) / Segments, a1 = 360.0f * static_cast<float>(i + 1) / Segments;
    const Vector3 d0 = Around(a0), d1 = Around(a1);
    // Stretches a direction until its longer component reaches half the green, which puts it on
    // the square's edge. With a green of 2, 45 degrees gives (0.707, 0.707) / 0.707 = (1, 1), a
    // corner.
    auto edge = [&](const Vector3& d) { return d * (cup.green / 2 / std::max(std::abs(d.x), std::abs(d.z))); };
    m.AddQuad(c + d0 * cup.holeRadius + lip, c + d0 * cup.dipRadius, c + d1 * cup.dipRadius,
              c + d1 * cup.holeRadius + lip, engine::Vectors::up);
    m.AddQuad(c + d0 * cup.dipRadius, c + edge(d0), c + edge(d1), c + d1 * cup.dipRadius, engine::Vectors::up);
    m.AddQuad(c + d0 * cup.holeRadius + lip, c + d0 * cup.holeRadius + floor, c + d1 * cup.holeRadius + floor,
              c + d1 * cup.holeRadius + lip, -(d0 + d1));
    m.AddTriangle(c + floor, c + d0 * cup.holeRadius + floor, c + d1 * cup.holeRadius + floor, engine::Vectors::up);
  }
  return m;
}

}  // namespace golf

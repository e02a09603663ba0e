#pragma once
// The triangles of a hole's pieces in the hole's frame. Physics builds its meshes from them and
// the drawing from the same triangles, so what the ball rolls on is what the player sees.
// Triangles face outwards: the cross product of (b - a) and (c - a) points out of the solid.
#include <vector>

#include "content/holes/hole_definition.h"
#include "engine/core/math.h"

namespace golf {

struct TriangleMesh {
  std::vector<engine::Vector3> vertices;
  std::vector<int> triangles;

  void Append(const TriangleMesh& other);
  // Adds the triangle, or the quad a-b-c-d (a planar one, corners in order around it), so that it
  // faces `outward`.
  void AddTriangle(engine::Vector3 a, engine::Vector3 b, engine::Vector3 c, engine::Vector3 outward);
  void AddQuad(engine::Vector3 a, engine::Vector3 b, engine::Vector3 c, engine::Vector3 d, engine::Vector3 outward);
  bool empty() const { return triangles.empty(); }
};

// Which faces a piece shows. A walkable piece is only its top: the sides of floors that meet
// would share the seam with the tops and make the ball bump where two floors join.
enum class PieceFaces { Top, All };

// The piece's triangles in the hole's frame (its position and rotation applied).
TriangleMesh PieceTriangles(const HolePiece& piece, PieceFaces faces);

// The cup's green with its round hole and the pit below, in the hole's frame.
TriangleMesh CupTriangles(const HoleCup& cup);

}  // namespace golf

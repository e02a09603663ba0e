/*
 * Builds each procedural shape and checks its size, winding and normals triangle by triangle. The
 * flat plane has no inside, so it is checked separately for facing up.
 */
#include "engine/render/procedural_mesh.h"

#include <gtest/gtest.h>

using namespace engine;

// Every shape is convex: with clockwise front faces each triangle must face away from the
// centre, and its stored normals must agree, or back-face culling would eat the visible side.
TEST(ProceduralMeshTest, ConvexShapesFaceOutwardsWithMatchingNormals) {
  struct Case {
    const char* name;
    std::shared_ptr<Mesh> mesh;
    Vector3 size;
  };
  const Case cases[] = {
      {"box", ProceduralMesh::Box({2, 1, 3}), {2, 1, 3}},
      {"ramp", ProceduralMesh::Ramp({2, 1, 3}), {2, 1, 3}},
      {"cylinder", ProceduralMesh::Cylinder(0.5f, 2.0f, 16), {1, 2, 1}},
      {"sphere", ProceduralMesh::Sphere(1.0f, 16, 12), {2, 2, 2}},
      {"rounded box", ProceduralMesh::RoundedBox({3, 1, 2}, 0.4f, 4), {3, 1, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Mesh& m = *c.mesh;
    // Both assertions protect the loop, which reads indices in threes and looks up normals by
    // vertex index.
    ASSERT_EQ(m.triangles.size() % 3, 0u);
    ASSERT_EQ(m.normals.size(), m.vertices.size());
    EXPECT_TRUE(Approximately(m.bounds().size(), c.size, 1e-4f));
    Vector3 center = m.bounds().center;
    int inward = 0, disagreeing = 0;
    for (size_t i = 0; i < m.triangles.size(); i += 3) {
      Vector3 a = m.vertices[m.triangles[i]], b = m.vertices[m.triangles[i + 1]], d = m.vertices[m.triangles[i + 2]];
      // The index order sets the direction: a = (0,0,0), b = (0,0,1), d = (1,0,0) gives (0,1,0),
      // facing up.
      Vector3 n = glm::cross(b - a, d - a);
      // A triangle without area has no direction to test. The squared length is compared, so the
      // limit is a length of 1e-6.
      if (SqrMagnitude(n) < 1e-12f) continue;  // sphere poles
      Vector3 centroid = (a + b + d) / 3.0f;
      if (Dot(n, centroid - center) <= 0) ++inward;
      // Any angle under 90 degrees passes, which leaves room for smoothed normals that differ from
      // the flat face.
      if (Dot(n, m.normals[m.triangles[i]]) <= 0) ++disagreeing;
    }
    EXPECT_EQ(inward, 0);
    EXPECT_EQ(disagreeing, 0);
  }
  auto plane = ProceduralMesh::Plane(4, 4, 3);
  // Three by three cells, two triangles each: 54 indices.
  EXPECT_EQ(plane->triangles.size(), 3u * 3u * 6u);
  Vector3 a = plane->vertices[plane->triangles[0]], b = plane->vertices[plane->triangles[1]],
          d = plane->vertices[plane->triangles[2]];
  EXPECT_GT(glm::cross(b - a, d - a).y, 0.0f) << "the plane faces up";
}

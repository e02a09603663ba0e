/*
 * Validates an indexed triangle list, keeps it unscaled, and builds Bullet mesh shapes from it
 * with the scale baked into the vertices. SetMesh stores the arrays and then signals the change;
 * BuildShape reads them. Each shape owns its own copies, so replacing the collider's mesh leaves
 * an existing shape's memory intact.
 */
#include "engine/physics/mesh_collider.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>

#include <stdexcept>

#include "engine/physics/bullet_convert.h"

namespace engine {
namespace {

// Keeps the vertex and index arrays and the edge table alive as long as the shape.
struct MeshStorage {
  std::vector<btVector3> vertices;
  std::vector<int> indices;
  btTriangleIndexVertexArray array;
  btTriangleInfoMap edgeInfo;

  MeshStorage(const std::vector<Vector3>& v, const std::vector<int>& t, const Vector3& scale)
      : indices(t) {
    vertices.reserve(v.size());
    for (const Vector3& p : v) vertices.push_back(ToBullet(p * scale));
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(indices.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = static_cast<int>(vertices.size());
    // Bullet keeps these raw pointers, so both vectors must be filled by now and not resized
    // afterwards.
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(vertices.data());
    part.m_vertexStride = sizeof(btVector3);
    part.m_vertexType = PHY_FLOAT;
    array.addIndexedMesh(part, PHY_INTEGER);
  }
};

// MeshStorage comes first among the bases, so it is constructed before the Bullet shape reads it
// and destroyed after it.
class OwnedMeshShape : private MeshStorage, public btBvhTriangleMeshShape {
 public:
  OwnedMeshShape(const std::vector<Vector3>& v, const std::vector<int>& t, const Vector3& scale)
      : MeshStorage(v, t, scale), btBvhTriangleMeshShape(&array, true) {
    btGenerateInternalEdgeInfo(this, &edgeInfo);
  }
};

}  // namespace

MeshCollider::MeshCollider(std::vector<Vector3> vertices, std::vector<int> triangles) {
  SetMesh(std::move(vertices), std::move(triangles));
}

MeshCollider::~MeshCollider() = default;

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
  // Both checks run before the moves, so a throw leaves the old mesh in place. Six indices make
  // two triangles; an empty list passes.
  if (triangles.size() % 3 != 0) throw std::invalid_argument("MeshCollider: index count is not a multiple of 3");
  for (int i : triangles) {
    if (i < 0 || static_cast<size_t>(i) >= vertices.size())
      throw std::invalid_argument("MeshCollider: triangle index out of range");
  }
  vertices_ = std::move(vertices);
  triangles_ = std::move(triangles);
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const Vector3& scale) const {
  // Without triangles there is nothing to build a tree over.
  if (triangles_.empty()) return std::make_unique<btEmptyShape>();
  return std::make_unique<OwnedMeshShape>(vertices_, triangles_, scale);
}

}  // namespace engine

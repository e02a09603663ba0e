#pragma once
// A static triangle mesh. Front faces wind clockwise seen from the front (the renderer's
// convention). Contacts on edges shared by two triangles are corrected, so a ball rolls across
// the seams of one walkable mesh without bumping.
#include <vector>

#include "engine/physics/collider.h"

namespace engine {

class MeshCollider : public Collider {
 public:
  MeshCollider() = default;
  MeshCollider(std::vector<Vector3> vertices, std::vector<int> triangles);
  ~MeshCollider() override;
  // Three indices per triangle; throws std::invalid_argument on a bad index or count.
  void SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles);
  const std::vector<Vector3>& vertices() const { return vertices_; }
  const std::vector<int>& triangles() const { return triangles_; }

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
  bool CorrectsInternalEdges() const override { return true; }

 private:
  std::vector<Vector3> vertices_;
  std::vector<int> triangles_;
};

}  // namespace engine

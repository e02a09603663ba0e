#pragma once
// Triangle meshes: vertex streams, index lists per submesh, bounds.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/bounds.h"

namespace engine {

struct SubMeshDescriptor {
  uint32_t indexStart = 0;
  uint32_t indexCount = 0;
};

class Mesh {
 public:
  Mesh();
  Mesh(const Mesh& other);
  Mesh& operator=(const Mesh& other);
  // Unique per mesh object, never reused, so GPU caches cannot confuse two meshes.
  uint64_t id() const { return id_; }

  std::string name;
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<Vector2> uv;
  std::vector<Color> colors;  // empty = white
  std::vector<uint32_t> triangles;

  // Without explicit submeshes the whole index list is submesh 0.
  int subMeshCount() const;
  SubMeshDescriptor GetSubMesh(int index) const;
  void SetSubMeshes(std::vector<SubMeshDescriptor> subMeshes);

  void RecalculateNormals();
  void RecalculateBounds();
  const Bounds& bounds() const { return bounds_; }
  void Clear();
  // Call after editing the streams so GPU copies refresh.
  void MarkModified() { ++version_; }
  uint64_t version() const { return version_; }

 private:
  std::vector<SubMeshDescriptor> subMeshes_;
  Bounds bounds_;
  uint64_t version_ = 1;
  uint64_t id_;
};

}  // namespace engine

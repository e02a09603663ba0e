/*
 * Keeps mesh data together with the id and version by which GPU caches recognise a stale copy. The
 * id stays with the object for life, while replacing or clearing the contents raises the version.
 * Bounds are stored, not derived on demand, so they need RecalculateBounds after the vertices
 * change.
 */
#include "engine/render/mesh.h"

#include <algorithm>

namespace engine {

void Bounds::Encapsulate(const Vector3& p) {
  Vector3 lo = glm::min(min(), p);
  Vector3 hi = glm::max(max(), p);
  center = (lo + hi) * 0.5f;
  extents = (hi - lo) * 0.5f;
}

Bounds Bounds::Transformed(const Matrix4x4& m) const {
  Vector3 c = Vector3(m * Vector4(center, 1.0f));
  Vector3 e{0};
  for (int axis = 0; axis < 3; ++axis) {
    // Each new extent sums the absolute contributions of the three old axes, so the box still
    // encloses the rotated one. A quarter turn about z takes extents (2, 1, 0) to (1, 2, 0).
    for (int k = 0; k < 3; ++k) e[k] += std::fabs(m[axis][k]) * extents[axis];
  }
  Bounds b;
  b.center = c;
  b.extents = e;
  return b;
}

namespace {
uint64_t NextMeshId() {
  static uint64_t next = 1;
  return next++;
}
}  // namespace

Mesh::Mesh() : id_(NextMeshId()) {}
// A copy counts as a new mesh: it takes a fresh id and starts again at version 1.
Mesh::Mesh(const Mesh& o)
    : name(o.name), vertices(o.vertices), normals(o.normals), uv(o.uv), colors(o.colors), triangles(o.triangles),
      subMeshes_(o.subMeshes_), bounds_(o.bounds_), id_(NextMeshId()) {}
Mesh& Mesh::operator=(const Mesh& o) {
  if (this == &o) return *this;
  name = o.name;
  vertices = o.vertices;
  normals = o.normals;
  uv = o.uv;
  colors = o.colors;
  triangles = o.triangles;
  subMeshes_ = o.subMeshes_;
  bounds_ = o.bounds_;
  // id_ is kept, so the version has to rise for the new contents to be noticed.
  MarkModified();
  return *this;
}

int Mesh::subMeshCount() const { return subMeshes_.empty() ? 1 : static_cast<int>(subMeshes_.size()); }

SubMeshDescriptor Mesh::GetSubMesh(int index) const {
  if (subMeshes_.empty()) return {0, static_cast<uint32_t>(triangles.size())};
  return subMeshes_.at(static_cast<size_t>(index));
}

void Mesh::SetSubMeshes(std::vector<SubMeshDescriptor> subMeshes) {
  subMeshes_ = std::move(subMeshes);
  MarkModified();
}

void Mesh::RecalculateNormals() {
  normals.assign(vertices.size(), Vector3{0});
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const Vector3& a = vertices[triangles[i]];
    const Vector3& b = vertices[triangles[i + 1]];
    const Vector3& c = vertices[triangles[i + 2]];
    // Clockwise front faces (seen from outside), as the left-handed world expects.
    Vector3 n = glm::cross(b - a, c - a);
    // The cross product's length is twice the triangle's area, so larger triangles weigh more in a
    // shared vertex's normal.
    for (int k = 0; k < 3; ++k) normals[triangles[i + k]] += n;
  }
  for (auto& n : normals) n = Normalized(n);
  MarkModified();
}

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    bounds_ = Bounds{};
    return;
  }
  Vector3 lo = vertices.front(), hi = vertices.front();
  for (const auto& v : vertices) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  bounds_.center = (lo + hi) * 0.5f;
  bounds_.extents = (hi - lo) * 0.5f;
}

void Mesh::Clear() {
  vertices.clear();
  normals.clear();
  uv.clear();
  colors.clear();
  triangles.clear();
  subMeshes_.clear();
  bounds_ = Bounds{};
  MarkModified();
}

}  // namespace engine

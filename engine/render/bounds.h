#pragma once
// Axis-aligned box in world or local units.
#include "engine/core/math.h"

namespace engine {

struct Bounds {
  Vector3 center{0};
  Vector3 extents{0};
  Bounds() = default;
  Bounds(const Vector3& c, const Vector3& size) : center(c), extents(size * 0.5f) {}
  Vector3 size() const { return extents * 2.0f; }
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  void Encapsulate(const Vector3& p);
  // The box around this one after a transform.
  Bounds Transformed(const Matrix4x4& m) const;
};

}  // namespace engine

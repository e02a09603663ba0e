#pragma once
// An infinite plane: a unit normal and the signed distance of the origin along it.
#include "engine/core/math.h"

namespace engine {

struct Plane {
  Vector3 normal{0, 1, 0};
  float distance = 0;

  Plane() = default;
  // Through `point`, facing `inNormal` (normalised here).
  Plane(const Vector3& inNormal, const Vector3& point);

  float GetDistanceToPoint(const Vector3& point) const { return Dot(normal, point) + distance; }
  // Distance along the ray to the plane; false when the ray runs parallel or points away (then
  // `enter` is the distance behind the origin, or 0 when parallel).
  bool Raycast(const Ray& ray, float& enter) const;
};

}  // namespace engine

/*
 * Builds planes and intersects rays with them.
 */
#include "engine/core/plane.h"

#include <cmath>

namespace engine {

Plane::Plane(const Vector3& inNormal, const Vector3& point)
    : normal(Normalized(inNormal)), distance(-Dot(Normalized(inNormal), point)) {}

bool Plane::Raycast(const Ray& ray, float& enter) const {
  const float along = Dot(ray.direction, normal);
  const float toPlane = -Dot(ray.origin, normal) - distance;
  if (std::abs(along) < Mathf::Epsilon) {
    enter = 0;
    return false;
  }
  // Plane y = 0, origin at height 5, direction straight down: -5 / -1 gives enter = 5.
  enter = toPlane / along;
  return enter > 0;
}

}  // namespace engine

/*
 * Keeps a sphere's radius and center and builds its Bullet shape; the setters store the value
 * before calling ShapeChanged, so that a rebuild reads the new one.
 */
#include "engine/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/bullet_convert.h"

namespace engine {

SphereCollider::SphereCollider(float radius, Vector3 center) : radius_(radius), center_(center) {}

void SphereCollider::SetRadius(float value) {
  radius_ = value;
  ShapeChanged();
}

void SphereCollider::SetCenter(const Vector3& value) {
  center_ = value;
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const Vector3& scale) const {
  // A sphere stays round: the largest scale axis wins.
  float s = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
  // Radius 0.5 under scale (1, -3, 2) gives 1.5.
  return std::make_unique<btSphereShape>(radius_ * s);
}

}  // namespace engine

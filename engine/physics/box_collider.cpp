/*
 * Stores a box's size and centre and builds its Bullet shape; the setters assign before calling
 * ShapeChanged, so a rebuild sees the new values.
 */
#include "engine/physics/box_collider.h"

#include "engine/physics/bullet_convert.h"

namespace engine {

BoxCollider::BoxCollider(Vector3 size, Vector3 center) : size_(size), center_(center) {}

void BoxCollider::SetSize(const Vector3& value) {
  size_ = value;
  ShapeChanged();
}

void BoxCollider::SetCenter(const Vector3& value) {
  center_ = value;
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const Vector3& scale) const {
  // Bullet takes half extents, which must not be negative: size 2 at scale -3 gives 3.
  return std::make_unique<btBoxShape>(ToBullet(glm::abs(size_ * scale) * 0.5f));
}

}  // namespace engine

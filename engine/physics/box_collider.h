/*
 * Describes a box collider by full edge lengths and a centre offset, both unscaled, and supplies
 * them to the collider base through two overrides; changes go through the setters so the shape
 * follows.
 */
#pragma once
#include "engine/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  explicit BoxCollider(Vector3 size = Vectors::one, Vector3 center = Vectors::zero);
  Vector3 size() const { return size_; }
  void SetSize(const Vector3& value);
  Vector3 center() const { return center_; }
  void SetCenter(const Vector3& value);

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
  Vector3 ShapeCenter() const override { return center_; }

 private:
  Vector3 size_;
  Vector3 center_;
};

}  // namespace engine

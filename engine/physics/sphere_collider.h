/*
 * Describes a sphere by an unscaled radius and a center; BuildShape applies the scale to the
 * radius alone, and the center is handed over separately through ShapeCenter.
 */
#pragma once
#include "engine/physics/collider.h"

namespace engine {

class SphereCollider : public Collider {
 public:
  explicit SphereCollider(float radius = 0.5f, Vector3 center = Vectors::zero);
  float radius() const { return radius_; }
  void SetRadius(float value);
  Vector3 center() const { return center_; }
  void SetCenter(const Vector3& value);

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
  Vector3 ShapeCenter() const override { return center_; }

 private:
  float radius_;
  Vector3 center_;
};

}  // namespace engine

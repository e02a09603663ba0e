#pragma once
// Base of the collision shapes. A collider on an object with a Rigidbody is that body's shape
// (the first solid one; triggers keep their own volume); any other collider is a static shape
// or, with isTrigger, a static trigger volume.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/physic_material.h"

class btCollisionShape;
class btCollisionObject;

namespace engine {

class Rigidbody;

class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool value);
  const PhysicMaterialRef& sharedMaterial() const { return sharedMaterial_; }
  void SetSharedMaterial(PhysicMaterialRef material);
  // The enabled body on the same object, if any.
  Rigidbody* attachedRigidbody() const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // The shape in the object's local frame, with the object's scale baked in.
  virtual std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const = 0;
  // Offset of the shape from the object's origin, before scaling.
  virtual Vector3 ShapeCenter() const { return Vectors::zero; }
  // Walkable meshes ask for contact correction on their internal edges.
  virtual bool CorrectsInternalEdges() const { return false; }
  // Call after a change of the shape's parameters.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  bool isTrigger_ = false;
  PhysicMaterialRef sharedMaterial_;
  // Managed by the world while the collider is registered.
  bool registered_ = false;
  std::unique_ptr<btCollisionShape> shape_;
  std::unique_ptr<btCollisionObject> object_;  // own object when not a body's shape
  Rigidbody* body_ = nullptr;                  // the body this collider shapes
  Rigidbody* attachedBody_ = nullptr;          // the registered body on the same object
  Vector3 builtScale_{1};
  uint64_t syncedVersion_ = 0;
};

}  // namespace engine

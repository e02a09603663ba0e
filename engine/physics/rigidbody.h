#pragma once
// A simulated body. Its shape is the first solid collider on the same object. Angular values
// are in radians per second.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"

class btRigidBody;

namespace engine {

class Collider;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };
enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic };

class Rigidbody : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void SetMass(float value);
  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool value);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool value);
  CollisionDetectionMode collisionDetectionMode() const { return collisionDetectionMode_; }
  void SetCollisionDetectionMode(CollisionDetectionMode mode);

  Vector3 velocity() const;
  void SetVelocity(const Vector3& v);
  Vector3 angularVelocity() const;
  void SetAngularVelocity(const Vector3& v);
  // The body's pose; setting it teleports the body and leaves the transform to the next step.
  Vector3 position() const;
  void SetPosition(const Vector3& p);
  Quaternion rotation() const;

  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  // Bodies never sleep (the ball decides itself when it rests), so waking is only a nudge.
  void WakeUp();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend class Collider;
  void Reconfigure();

  float mass_ = 1.0f;
  bool isKinematic_ = false;
  bool useGravity_ = true;
  CollisionDetectionMode collisionDetectionMode_ = CollisionDetectionMode::Discrete;
  std::unique_ptr<btRigidBody> body_;
  // Managed by the world while the body is registered.
  bool registered_ = false;
  Collider* shapeCollider_ = nullptr;
  uint64_t syncedVersion_ = 0;
};

}  // namespace engine

/*
 * Wraps one Bullet body that lives as long as the component, while the world holds it only between
 * OnEnable and OnDisable. Velocities and forces go straight to that body. Mass, kinematic, gravity
 * and collision detection settings are stored in fields first, and Reconfigure then has the world
 * re-add the body with them. The pose is read from the body while it is registered and from the
 * transform otherwise.
 */
#include "engine/physics/rigidbody.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_world.h"

namespace engine {
namespace {
// Bullet keeps only a pointer to a shape, so this one is static and shared by the bodies
// constructed here.
btEmptyShape& NoShape() {
  static btEmptyShape shape;
  return shape;
}
}  // namespace

// Mass 1 matches the default of mass_; with no motion state, poses are read and written on the
// body itself.
Rigidbody::Rigidbody()
    : body_(std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(1.0f, nullptr, &NoShape()))) {}

// Only frees the Bullet body: the world removed it in OnDisable and may be gone by now.
Rigidbody::~Rigidbody() = default;

void Rigidbody::Reconfigure() {
  if (!registered_) return;
  if (auto* world = Engine::Current().FindService<PhysicsWorld>()) world->ReconfigureBody(*this);
}

void Rigidbody::SetMass(float value) {
  mass_ = value;
  Reconfigure();
}

void Rigidbody::SetIsKinematic(bool value) {
  if (isKinematic_ == value) return;
  isKinematic_ = value;
  Reconfigure();
}

void Rigidbody::SetUseGravity(bool value) {
  if (useGravity_ == value) return;
  useGravity_ = value;
  Reconfigure();
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
  if (collisionDetectionMode_ == mode) return;
  collisionDetectionMode_ = mode;
  Reconfigure();
}

Vector3 Rigidbody::velocity() const { return FromBullet(body_->getLinearVelocity()); }
void Rigidbody::SetVelocity(const Vector3& v) {
  body_->setLinearVelocity(ToBullet(v));
  body_->activate(true);
}
Vector3 Rigidbody::angularVelocity() const { return FromBullet(body_->getAngularVelocity()); }
void Rigidbody::SetAngularVelocity(const Vector3& v) {
  body_->setAngularVelocity(ToBullet(v));
  body_->activate(true);
}

Vector3 Rigidbody::position() const {
  return registered_ ? FromBullet(body_->getWorldTransform().getOrigin()) : transform().position();
}

void Rigidbody::SetPosition(const Vector3& p) {
  if (!registered_) {
    transform().SetPosition(p);
    return;
  }
  btTransform pose = body_->getWorldTransform();
  // A transform change still waiting for the next step would undo this later move there: take
  // its rotation now and let this position win.
  if (transform().version() != syncedVersion_) {
    pose.setRotation(ToBullet(transform().rotation()));
    syncedVersion_ = transform().version();
  }
  pose.setOrigin(ToBullet(p));
  // The interpolation pose moves too, or Bullet would read the jump as a kinematic velocity.
  body_->setWorldTransform(pose);
  body_->setInterpolationWorldTransform(pose);
  if (auto* world = Engine::Current().FindService<PhysicsWorld>()) world->BodyMoved(*this);
}

Quaternion Rigidbody::rotation() const {
  return registered_ ? FromBullet(body_->getWorldTransform().getRotation()) : transform().rotation();
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  if (isKinematic_) return;
  // Bullet gathers forces until the step, but the last two modes change the velocity at once. With
  // mass 2 and a vector of length 6, Impulse changes the velocity by 3 and VelocityChange by 6;
  // Acceleration passes a force of 12, so that dividing by the mass gives 6 again.
  switch (mode) {
    case ForceMode::Force: body_->applyCentralForce(ToBullet(force)); break;
    case ForceMode::Acceleration: body_->applyCentralForce(ToBullet(force * mass_)); break;
    case ForceMode::Impulse: body_->applyCentralImpulse(ToBullet(force)); break;
    case ForceMode::VelocityChange: body_->setLinearVelocity(body_->getLinearVelocity() + ToBullet(force)); break;
  }
  body_->activate(true);
}

void Rigidbody::WakeUp() { body_->activate(true); }

void Rigidbody::OnEnable() { PhysicsWorld::Current().AddRigidbody(*this); }

void Rigidbody::OnDisable() {
  // Looked up without creating it: Current() would make a new world here if the old one is already
  // gone.
  if (auto* world = Engine::Current().FindService<PhysicsWorld>()) world->RemoveRigidbody(*this);
}

}  // namespace engine

#include "engine/physics/collider.h"

#include <btBulletCollisionCommon.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

Collider::Collider() = default;
// Only frees Bullet objects: the world removed them in OnDisable and may be gone by now.
Collider::~Collider() = default;

void Collider::SetIsTrigger(bool value) {
  if (isTrigger_ == value) return;
  isTrigger_ = value;
  ShapeChanged();
}

void Collider::SetSharedMaterial(PhysicMaterialRef material) {
  sharedMaterial_ = std::move(material);
  ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
  // The world keeps the answer for registered colliders, so contacts need no component search.
  if (registered_) return attachedBody_;
  auto* rb = GetComponent<Rigidbody>();
  return rb && rb->registered_ ? rb : nullptr;
}

void Collider::OnEnable() { PhysicsWorld::Current().AddCollider(*this); }

void Collider::OnDisable() {
  if (auto* world = Engine::Current().FindService<PhysicsWorld>()) world->RemoveCollider(*this);
}

void Collider::ShapeChanged() {
  if (!registered_) return;
  if (auto* world = Engine::Current().FindService<PhysicsWorld>()) world->RebuildCollider(*this);
}

}  // namespace engine

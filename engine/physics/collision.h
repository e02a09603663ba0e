#pragma once
// What a collision callback receives: the other side of the contact and the contact points.
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
  Vector3 point{0};
  // Points from the other collider towards this one (up for a ball lying on the ground).
  Vector3 normal{0};
  float separation = 0;  // negative when penetrating
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

struct Collision {
  Collider* collider = nullptr;  // the other collider
  Rigidbody* rigidbody = nullptr;  // the other collider's body, if any
  GameObject* gameObject = nullptr;
  Transform* transform = nullptr;
  // Oldest contact first; empty for OnCollisionExit.
  std::vector<ContactPoint> contacts;
  Vector3 relativeVelocity{0};  // other body's velocity minus this one's

  int contactCount() const { return static_cast<int>(contacts.size()); }
  const ContactPoint& GetContact(int index) const { return contacts.at(static_cast<size_t>(index)); }
};

}  // namespace engine

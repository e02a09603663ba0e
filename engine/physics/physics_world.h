#pragma once
// The physics world of one engine (Engine::Current().Service<PhysicsWorld>()). Each fixed step
// of the frame loop runs exactly one Bullet step of Time::fixedDeltaTime, then that step's
// trigger callbacks, then its collision callbacks, then the step listeners. Enter, stay and exit
// come from comparing the touching pairs of consecutive steps.
//
// Static pieces and trigger volumes sit in Bullet's static filter group, so they are never
// paired with each other; the layer matrix is applied to the pairs that remain.
//
// A fresh world per engine keeps runs bit-identical: Bullet's caches make a reused world drift.
#include <cstdint>
#include <memory>
#include <span>

#include "engine/core/engine.h"
#include "engine/physics/physics.h"

namespace engine {

class Collider;
class Rigidbody;

// Told after every step, once all of that step's callbacks are in: for rules that need every
// contact of a step together.
class PhysicsStepListener {
 public:
  virtual void OnPhysicsStepDone() = 0;

 protected:
  ~PhysicsStepListener() = default;
};

class PhysicsWorld : public EngineService {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  // The current engine's world, created on first use.
  static PhysicsWorld& Current();

  // One step and its callbacks; the frame loop calls it once per fixed step.
  void Step();
  int64_t stepCount() const { return stepCount_; }

  Vector3 gravity() const;
  void SetGravity(const Vector3& g);
  bool queriesHitTriggers = true;
  void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
  bool GetIgnoreLayerCollision(int layer1, int layer2) const;

  bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
               LayerMask mask, QueryTriggerInteraction query);
  int SphereCast(const Vector3& origin, float radius, const Vector3& direction, std::span<RaycastHit> results,
                 float maxDistance, LayerMask mask, QueryTriggerInteraction query);
  int OverlapSphere(const Vector3& position, float radius, std::span<Collider*> results, LayerMask mask,
                    QueryTriggerInteraction query);

  // Registration, by the components themselves.
  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void RebuildCollider(Collider& c);
  void AddRigidbody(Rigidbody& rb);
  void RemoveRigidbody(Rigidbody& rb);
  // Re-adds a body after a change of kind, mass, shape or collision detection.
  void ReconfigureBody(Rigidbody& rb);
  // Refreshes the bounds of a body that was moved directly, for the queries that follow.
  void BodyMoved(Rigidbody& rb);

  // Listeners register themselves while enabled; one may leave during the notification.
  void AddStepListener(PhysicsStepListener& listener);
  void RemoveStepListener(PhysicsStepListener& listener);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  Engine* engine_;
  HookId hook_;
  int64_t stepCount_ = 0;
};

}  // namespace engine

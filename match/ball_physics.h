#pragma once
// Golf-ball behaviour on top of the rigid-body simulation: shots through a force curve, a fixed
// speed loss per step by surface, wall reflection, ground bounces after long falls, sand and
// snow that lift shots and stop hops, and a stop rule that makes a resting ball kinematic.
#include <memory>
#include <string>

#include "engine/core/animation_curve.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/physics/physic_material.h"
#include "engine/physics/physics_world.h"

namespace engine {
class Rigidbody;
class SphereCollider;
}  // namespace engine

namespace golf {

class BallPhysics : public engine::Behaviour, private engine::PhysicsStepListener {
 public:
  static constexpr int MinBounceInAirFrames = 32;
  static constexpr float TensionSoft = 0.65f;
  static constexpr float TensionMedium = 0.95f;
  static constexpr int MinNotMovingFrames = 2;

  // Authored values.
  float decceleration = 0.1f;
  float airDecceleration = 0.2f;
  float iceDecceleration = 0.01f;
  float sandSnowDeccelerationMultiplier = 0.2f;
  float maxHitForce = 10;
  float maxSandHitForce = 10;
  float gravity = 20;
  engine::AnimationCurve hitForceCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
  float wallBounce = 0.6f;
  float groundBounce = 0.6f;
  engine::PhysicMaterialRef wallsPhysicsMaterial;
  engine::PhysicMaterialRef icePhysicsMaterial;
  engine::PhysicMaterialRef groundPhysicsMaterial;
  engine::PhysicMaterialRef sandPhysicsMaterial;
  engine::PhysicMaterialRef snowPhysicsMaterial;

  engine::Event<engine::Vector3, engine::Vector3> BallHitted;  // position, direction
  engine::Event<engine::Vector3> BallStopped;
  engine::Event<engine::Vector3, engine::Vector3> BallWallBounced;    // point, normal
  engine::Event<engine::Vector3, engine::Vector3> BallGroundBounced;  // point, normal
  // A named sound of the ball (shots, landing in sand or snow), heard where the player is.
  engine::Event<const std::string&> BallSound;

  void HitBall(engine::Vector3 direction, float tension);
  void SetPosition(engine::Vector3 newPosition, bool placeOnGround);

  bool IsPhysicsActive() const;
  void SetIsPhysicsActive(bool active);
  float Radius() const;
  bool IsInAir() const { return inAirFrames > 0; }
  bool IsMoving() const { return previouslyMoving; }
  bool IsOnIce() const { return isOnIce; }
  bool IsInSand() const { return isInSand; }
  bool IsInSnow() const { return isInSnow; }
  int InAirFrames() const { return inAirFrames; }
  engine::Rigidbody* Rigidbody() const { return body; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnCollisionStay(const engine::Collision& collision) override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  void PlayAtMainCamera(const std::string& item) { BallSound(item); }
  bool IsGroundBounce(const engine::Vector3& point) const;
  bool TryGroundBounce(const engine::Vector3& normal);
  void OnSurfaceTrigger(engine::Collider& other);
  void OnPhysicsStepDone() override;

  engine::Rigidbody* body = nullptr;
  engine::SphereCollider* sphereCollider = nullptr;
  bool previouslyMoving = false;
  int inAirFrames = 0;
  int collisionCount = 0;
  engine::Vector3 lastVelocity{0};
  bool isInSand = false;
  bool isSandSoundPlayed = false;
  bool isInSnow = false;
  bool isSnowSoundPlayed = false;
  bool isOnIce = false;
  int notMovingFrames = 0;
  bool liftedShotLeaving = false;  // a shot from sand or snow whose first step has not run yet
};

}  // namespace golf

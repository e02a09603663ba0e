#include "match/ball_physics.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace golf {

using engine::Vector3;
namespace Vectors = engine::Vectors;

namespace {
bool Is(const engine::PhysicMaterialRef& material, const engine::PhysicMaterialRef& kind) {
  return material && material == kind;
}
// How far below the given point the ball looks for ground to land on.
constexpr float PlaceOnGroundDistance = 10.0f;
}  // namespace

void BallPhysics::Awake() {
  body = GetComponent<engine::Rigidbody>();
  sphereCollider = GetComponent<engine::SphereCollider>();
  engine::Physics::SetGravity({0, -gravity, 0});
}

void BallPhysics::OnEnable() { engine::PhysicsWorld::Current().AddStepListener(*this); }

void BallPhysics::OnDisable() {
  if (auto* world = engine::Engine::Current().FindService<engine::PhysicsWorld>()) world->RemoveStepListener(*this);
}

bool BallPhysics::IsPhysicsActive() const { return body && !body->isKinematic(); }

void BallPhysics::SetIsPhysicsActive(bool active) {
  if (!body || active == IsPhysicsActive()) return;
  if (active) {
    body->SetIsKinematic(false);
    body->SetCollisionDetectionMode(engine::CollisionDetectionMode::ContinuousDynamic);
  } else {
    body->SetCollisionDetectionMode(engine::CollisionDetectionMode::Discrete);
    body->SetIsKinematic(true);
  }
}

float BallPhysics::Radius() const {
  if (!sphereCollider) return 0;
  Vector3 s = glm::abs(sphereCollider->transform().lossyScale());
  return sphereCollider->radius() * std::max({s.x, s.y, s.z});
}

void BallPhysics::FixedUpdate() {
  if (!body) return;
  Vector3 v = body->velocity();
  float s = engine::Magnitude(v);
  if (engine::Mathf::Approximately(s, 0.0f)) {
    body->SetVelocity(Vectors::zero);
  } else {
    float d = inAirFrames > 0               ? airDecceleration
              : (isInSand || isInSnow)      ? s * sandSnowDeccelerationMultiplier
              : isOnIce                     ? iceDecceleration
                                            : decceleration;
    body->SetVelocity(v * (std::max(s - d, 0.0f) / s));
  }
  // The stop threshold is the ordinary-ground loss whatever the surface.
  notMovingFrames = s > decceleration ? 0 : notMovingFrames + 1;
  bool moving = IsPhysicsActive() && notMovingFrames < MinNotMovingFrames;
  if (!moving && previouslyMoving) {
    SetIsPhysicsActive(false);
    BallStopped(body->position());
  }
  previouslyMoving = moving;
  lastVelocity = body->velocity();
  // While resting the surface flags keep their values, so a shot from a bunker is still one.
  if (IsPhysicsActive()) {
    inAirFrames = collisionCount > 0 ? 0 : inAirFrames + 1;
    collisionCount = 0;
    isInSand = false;
    isInSnow = false;
    isOnIce = false;
  }
}

void BallPhysics::HitBall(Vector3 direction, float tension) {
  SetIsPhysicsActive(true);
  if (isInSand) {
    inAirFrames = 1;
    collisionCount = 0;
    direction += engine::Magnitude(direction) * Vectors::up;
    PlayAtMainCamera("Hit_Bunker");
  }
  if (isInSnow) {
    inAirFrames = 1;
    collisionCount = 0;
    direction += engine::Magnitude(direction) * Vectors::up;
    PlayAtMainCamera("Hit_Snow");
  } else {
    PlayAtMainCamera(tension < TensionSoft ? "Hit_Soft" : tension < TensionMedium ? "Hit_Med" : "Hit_Hard");
  }
  liftedShotLeaving = isInSand || isInSnow;
  float force = hitForceCurve.Evaluate(tension) * (isInSand || isInSnow ? maxSandHitForce : maxHitForce);
  direction = engine::Normalized(direction);
  if (body) body->AddForce(direction * force, engine::ForceMode::VelocityChange);
  BallHitted(body ? body->position() : transform().position(), direction);
}

void BallPhysics::SetPosition(Vector3 newPosition, bool placeOnGround) {
  if (!body) return;
  Vector3 position = newPosition;
  // The ball moves to the new point first, so the downward ray starts inside the ball and
  // cannot land it on top of where it was.
  body->SetPosition(position);
  engine::RaycastHit hit;
  // Bunkers and the cup's volumes are no ground to stand on.
  if (placeOnGround && engine::Physics::Raycast(newPosition, Vectors::down, hit, PlaceOnGroundDistance,
                                                engine::LayerMask::Everything(),
                                                engine::QueryTriggerInteraction::Ignore)) {
    position = hit.point + Vectors::up * Radius();
  }
  body->SetPosition(position);
  body->SetVelocity(Vectors::zero);
  body->SetAngularVelocity(Vectors::zero);
  transform().SetPosition(body->position());
  isInSand = false;
  isInSnow = false;
}

bool BallPhysics::IsGroundBounce(const Vector3& point) const {
  return engine::Dot(engine::Normalized(point - body->position()), Vectors::down) > 0.6f;
}

bool BallPhysics::TryGroundBounce(const Vector3& normal) {
  if (inAirFrames <= MinBounceInAirFrames || isInSand || isInSnow) return false;
  Vector3 v = groundBounce * engine::Reflect(lastVelocity, normal);
  body->SetVelocity(v);
  lastVelocity = v;
  return true;
}

void BallPhysics::OnCollisionEnter(const engine::Collision& collision) {
  if (!body || collision.contactCount() == 0) return;
  const engine::ContactPoint& contact = collision.GetContact(0);
  const engine::PhysicMaterialRef& m = collision.collider->sharedMaterial();
  if (Is(m, wallsPhysicsMaterial)) {
    // A wall's top seen from above is ground.
    if (IsGroundBounce(contact.point)) {
      if (TryGroundBounce(contact.normal)) BallWallBounced(contact.point, contact.normal);
    } else if (engine::Dot(lastVelocity, contact.normal) < 0) {
      // Only a ball moving into the wall is reflected: where two wall pieces meet, the second
      // contact of the same hit would send it back into the wall.
      Vector3 v = wallBounce * engine::Reflect(lastVelocity, contact.normal);
      body->SetVelocity(v);
      lastVelocity = v;
      BallWallBounced(contact.point, contact.normal);
    }
  } else if (Is(m, groundPhysicsMaterial) || Is(m, icePhysicsMaterial)) {
    if (TryGroundBounce(contact.normal)) BallGroundBounced(contact.point, contact.normal);
  }
  collisionCount += 1;
}

void BallPhysics::OnCollisionStay(const engine::Collision& collision) {
  isOnIce = Is(collision.collider->sharedMaterial(), icePhysicsMaterial);
  collisionCount += 1;
}

void BallPhysics::OnSurfaceTrigger(engine::Collider& other) {
  const engine::PhysicMaterialRef& m = other.sharedMaterial();
  if (Is(m, sandPhysicsMaterial)) {
    isInSand = true;
    if (!isSandSoundPlayed) {
      isSandSoundPlayed = true;
      PlayAtMainCamera("Impact_Sand");
    }
  } else if (Is(m, snowPhysicsMaterial)) {
    isInSnow = true;
    if (!isSnowSoundPlayed) {
      isSnowSoundPlayed = true;
      PlayAtMainCamera("Impact_Snow");
    }
  }
}

void BallPhysics::OnPhysicsStepDone() {
  // A ball rolling into sand or snow keeps its horizontal motion and cannot hop. Decided once
  // all of the step's contacts are in, so it does not hang on which one came first. The ground
  // a lifted shot leaves from is still touched in its first step: that contact does not count.
  const bool leavingPatch = liftedShotLeaving;
  liftedShotLeaving = false;
  if ((isInSand || isInSnow) && collisionCount > 0 && IsPhysicsActive() && !leavingPatch) {
    lastVelocity.y = 0;
    body->SetVelocity({lastVelocity.x, 0, lastVelocity.z});
  }
}

void BallPhysics::OnTriggerEnter(engine::Collider& other) { OnSurfaceTrigger(other); }
void BallPhysics::OnTriggerStay(engine::Collider& other) { OnSurfaceTrigger(other); }

void BallPhysics::OnTriggerExit(engine::Collider&) {
  isSandSoundPlayed = false;
  isSnowSoundPlayed = false;
}

}  // namespace golf

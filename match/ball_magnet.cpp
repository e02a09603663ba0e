/*
 * Pushes bodies on the ball layer horizontally towards the cup at each physics step while the
 * magnet is on. The player's ball entering the trigger turns the pull off and slows the ball, so
 * the magnet does not keep tugging at a captured ball. Its exit starts a coroutine that turns the
 * pull on again after a delay.
 */
#include "match/ball_magnet.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/wait.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

namespace golf {

using engine::Vector3;

namespace {
const char* const PlayerBallTag = "PlayerBall";
Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }
}  // namespace

void BallMagnet::Awake() {
  cachedTransform = &transform();
  mask = engine::LayerMask::GetMask({"Ball"});
}

void BallMagnet::Start() { magnetEnabled = true; }

void BallMagnet::FixedUpdate() {
  if (!magnetEnabled || !cachedTransform) return;
  Vector3 center = cachedTransform->position();
  // The array size caps a step at ten colliders.
  int n = engine::Physics::OverlapSphereNonAlloc(center, radius, colliders, mask);
  for (int i = 0; i < n; ++i) {
    engine::Rigidbody* rb = colliders[i]->attachedRigidbody();
    if (!rb) continue;
    Vector3 to = center - colliders[i]->transform().position();
    Vector3 v = Flat(rb->velocity());
    float angle = engine::Angle(v, to);
    // Heading for the cup gives 1, heading away 0.
    float alignment = engine::Mathf::InverseLerp(180, 0, std::abs(angle));
    // With the default curve and limits, a ball at speed 2 gives 2/8 = 0.25 and a factor of 0.75.
    // Moving 60 degrees off the cup's direction gives an alignment of 0.67, so the push is 10 *
    // 0.75 * 0.67, about 5.
    float speedFactor =
        speedToForceCurve.Evaluate(engine::Mathf::Clamp01(engine::Mathf::InverseLerp(0, maxSpeed, engine::Magnitude(v))));
    rb->AddForce(engine::Normalized(Flat(to)) * maxForce * speedFactor * alignment, engine::ForceMode::Force);
  }
}

void BallMagnet::OnTriggerEnter(engine::Collider& other) {
  if (!magnetEnabled || !other.CompareTag(PlayerBallTag)) return;
  magnetEnabled = false;
  if (engine::Rigidbody* rb = other.attachedRigidbody()) {
    rb->SetVelocity(rb->velocity() * CaptureSpeedFactor);
    rb->SetAngularVelocity(engine::Vectors::zero);
  }
}

void BallMagnet::OnTriggerExit(engine::Collider& other) {
  if (magnetEnabled || !other.CompareTag(PlayerBallTag)) return;
  if (isActiveAndEnabled()) StartCoroutine(EnableAfterDelay());
}

engine::Coroutine BallMagnet::EnableAfterDelay() {
  co_await engine::WaitForSeconds(ReenableDelay);
  magnetEnabled = true;
}

}  // namespace golf

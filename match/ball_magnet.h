#pragma once
// The cup's magnet: pulls a slow ball heading for the hole towards it, and damps the ball when
// it drops in. Sits on a trigger sphere at the cup.
#include <array>

#include "engine/core/animation_curve.h"
#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/layers.h"
#include "engine/core/object.h"

namespace golf {

class BallMagnet : public engine::Behaviour {
 public:
  static constexpr float CaptureSpeedFactor = 0.1f;
  static constexpr float ReenableDelay = 2.0f;

  // Authored values: relative speed (0..1 of maxSpeed) to the fraction of maxForce.
  engine::AnimationCurve speedToForceCurve = engine::AnimationCurve::Linear(0, 1, 1, 0);
  float radius = 0.3f;
  float maxForce = 10;
  float maxSpeed = 8;

  bool MagnetEnabled() const { return magnetEnabled; }

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  engine::Coroutine EnableAfterDelay();

  engine::ObjectPtr<engine::Transform> cachedTransform;
  // Preallocated so the per-step query allocates nothing.
  std::array<engine::Collider*, 10> colliders{};
  engine::LayerMask mask;
  bool magnetEnabled = true;
};

}  // namespace golf

/*
 * LateUpdate runs the enabled steps in a fixed order: move, copy the rotation, then turn, so the
 * turn is measured from the new position. Init does the same for a hole's start position, but
 * without the damping or the distance limit. A null Origin makes both do nothing.
 */
#include "match/view/look_pivot.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "match/game_controller.h"

namespace golf {

using engine::Quaternion;
using engine::Vector3;
namespace Quaternions = engine::Quaternions;

// Needs Origin set and a target that is not straight above or below it. A target along +z gives a
// side of +x; lookOffset then applies within that turned frame.
Quaternion LookPivot::LookRotationTowards(const Vector3& towards) const {
  Vector3 flat = towards - Origin->position();
  flat.y = 0;
  Vector3 side = engine::Cross(engine::Vectors::up, engine::Normalized(flat));
  return Quaternions::LookRotation(side) * Quaternions::Euler(lookOffset);
}

void LookPivot::MoveToPosition(engine::Transform& origin, const Vector3& position) const {
  // The offset follows the rotation the pivot has before this frame's turn.
  origin.SetPosition(position);
  origin.Translate(positionOffset, engine::Space::Self);
}

void LookPivot::ApplyLookRotation(engine::Transform& origin, const Vector3& towards) {
  Vector3 flat = towards - origin.position();
  flat.y = 0;
  // The default limit of 0.05 is a horizontal distance of about 0.22.
  if (engine::SqrMagnitude(flat) < rotationSqrRadiusLimit) return;
  Quaternion rotation = LookRotationTowards(towards);
  // At 0.02 s a frame and damping 0.1, each frame covers 0.002 of the remaining turn.
  if (useLookDamping) rotation = Quaternions::Slerp(origin.rotation(), rotation, engine::Time::deltaTime() * lookDamping);
  origin.SetRotation(Quaternions::Euler(0, Quaternions::EulerAngles(rotation).y, 0));
}

void LookPivot::OnEnable() {
  if (GameController* match = GameController::DoesInstanceExist()) {
    placed = match->PlayerAndEnemyInited.Subscribe([this](Vector3 start) { Init(start); });
  }
}

void LookPivot::OnDisable() { placed.Dispose(); }

void LookPivot::LateUpdate() {
  engine::Transform* origin = Origin.get();
  if (!origin) return;
  if (keepPosition && PositionTargetTransform) MoveToPosition(*origin, PositionTargetTransform->position());
  if (keepRotation && LookTargetTransform) origin->SetRotation(LookTargetTransform->rotation());
  if (setLookRotation && LookTargetTransform) ApplyLookRotation(*origin, LookTargetTransform->position());
}

void LookPivot::Init(Vector3 newPos) {
  engine::Transform* origin = Origin.get();
  if (!origin) return;
  if (keepPosition) MoveToPosition(*origin, newPos);
  if (keepRotation && LookTargetTransform) origin->SetRotation(LookTargetTransform->rotation());
  if (setLookRotation) {
    Vector3 flat = newPos - origin->position();
    flat.y = 0;
    // Standing on the point there is no direction to face.
    if (engine::SqrMagnitude(flat) > 0.0f) origin->SetRotation(LookRotationTowards(newPos));
  }
}

}  // namespace golf

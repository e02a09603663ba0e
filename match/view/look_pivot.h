#pragma once
// Moves and turns a camera pivot after every frame update: follows a position target, copies a
// target's rotation, or turns (yaw only) so the target lies a quarter turn to its left.
// The ball pivot follows the ball; the cup's pivot turns to face it. Each new hole's start
// position, announced by the match controller, puts the pivot in place at once.
#include "engine/core/disposable.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace golf {

class LookPivot : public engine::Behaviour {
 public:
  // Authored.
  engine::ObjectPtr<engine::Transform> LookTargetTransform;
  engine::ObjectPtr<engine::Transform> Origin;
  // Squared horizontal distance to the look target below which the pivot keeps its facing.
  float rotationSqrRadiusLimit = 0.05f;
  // Euler angles added to the facing.
  engine::Vector3 lookOffset{0};
  bool useLookDamping = true;
  float lookDamping = 0.1f;
  bool setLookRotation = true;
  bool keepPosition = false;
  bool keepRotation = false;
  engine::ObjectPtr<engine::Transform> PositionTargetTransform;
  // In the origin's own frame.
  engine::Vector3 positionOffset{0};

  void SetLookTarget(engine::Transform* target) { LookTargetTransform = target; }
  void SetPositionTarget(engine::Transform* target) { PositionTargetTransform = target; }
  // Puts the pivot in place at once for a new hole: newPos is the player's start position.
  void Init(engine::Vector3 newPos);

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  // The facing that puts `towards` a quarter turn to the left, with the offset added.
  engine::Quaternion LookRotationTowards(const engine::Vector3& towards) const;
  void ApplyLookRotation(engine::Transform& origin, const engine::Vector3& towards);
  void MoveToPosition(engine::Transform& origin, const engine::Vector3& position) const;

  engine::Subscription placed;
};

}  // namespace golf

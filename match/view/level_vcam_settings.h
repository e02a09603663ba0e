#pragma once
// A hole's camera rig: the pivot the ball camera orbits, the pivot of the point-of-interest
// grabber (both follow the ball) and the cup's point, which turns to face the ball. Sits under
// its hole and follows the ball the hole is initialised with.
#include "engine/core/disposable.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace golf {

class LookPivot;

class LevelVCamSettings : public engine::Behaviour {
 public:
  // Authored.
  engine::ObjectPtr<LookPivot> ballPivot;
  engine::ObjectPtr<LookPivot> poiAutoGrabber;
  engine::ObjectPtr<LookPivot> finishPoi;

  LookPivot* BallPivot() const { return ballPivot.get(); }
  LookPivot* FinishPoi() const { return finishPoi.get(); }

  // Points the rig at the player's visible ball.
  void Init(engine::Transform* ballGraphics);

  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Subscription levelInitialized;
};

}  // namespace golf

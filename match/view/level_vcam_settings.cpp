#include "match/view/level_vcam_settings.h"

#include "match/level.h"
#include "match/view/look_pivot.h"

namespace golf {

void LevelVCamSettings::Init(engine::Transform* ballGraphics) {
  if (ballPivot) ballPivot->SetPositionTarget(ballGraphics);
  if (finishPoi) finishPoi->SetLookTarget(ballGraphics);
  if (poiAutoGrabber) poiAutoGrabber->SetPositionTarget(ballGraphics);
}

void LevelVCamSettings::Awake() {
  Level* level = GetComponentInParent<Level>();
  if (!level) return;
  // A rig that wakes after its hole was initialised catches up at once.
  if (engine::Transform* ball = level->BallTarget()) Init(ball);
  levelInitialized = level->Initialized.Subscribe([this](engine::Transform& ball) { Init(&ball); });
}

void LevelVCamSettings::OnDestroy() { levelInitialized.Dispose(); }

}  // namespace golf

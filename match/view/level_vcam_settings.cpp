#include "match/view/level_vcam_settings.h"

#include "match/view/look_pivot.h"

namespace golf {

void LevelVCamSettings::Init(engine::Transform* ballGraphics) {
  if (ballPivot) ballPivot->SetPositionTarget(ballGraphics);
  if (finishPoi) finishPoi->SetLookTarget(ballGraphics);
  if (poiAutoGrabber) poiAutoGrabber->SetPositionTarget(ballGraphics);
}

}  // namespace golf

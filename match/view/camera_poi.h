#pragma once
// An authored point of interest: while the ball is near it, the ball camera's point-of-interest
// group leans towards it and turns towards its facing (CameraPOIAutoGrabber).
#include "engine/core/game_object.h"

namespace golf {

class CameraPOI : public engine::Behaviour {
 public:
  // Authored.
  float weight = 1;
  float radius = 0;
  // The cup's point: reaching it makes the ball camera recentre faster and face the cup.
  bool finishPoi = false;

  float Weight() const { return weight; }
  float Radius() const { return radius; }
  bool FinishPOI() const { return finishPoi; }
  engine::Transform& CachedTransform() const { return transform(); }
};

}  // namespace golf

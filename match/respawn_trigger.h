#pragma once
// An out-of-bounds volume: entering it sends the player's ball back to the start of its shot.
// The hole it belongs to passes the touch on to the match (Level::BallOutOfBounds).
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace golf {

class RespawnTrigger : public engine::Behaviour {
 public:
  engine::Event<> Touched;

  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace golf

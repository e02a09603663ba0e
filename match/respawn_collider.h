#pragma once
// An out-of-bounds solid: touching it sends the player's ball back to the start of its shot.
// The hole it belongs to passes the touch on to the match (Level::BallOutOfBounds).
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace golf {

class RespawnCollider : public engine::Behaviour {
 public:
  engine::Event<> Touched;

  void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace golf

#pragma once
// A trigger volume that reports whatever enters it. The cup's finish volumes are these; only the
// player's ball has an active physics body while a hole is played, so anything entering is it.
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace golf {

class TriggerEnterEvent : public engine::Behaviour {
 public:
  engine::Event<TriggerEnterEvent&> Triggered;

  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace golf

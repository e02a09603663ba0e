#pragma once
// Plays a sound, louder the faster the ball is, when the ball touches this object.
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace golf {

class PlaySoundTrigger : public engine::Behaviour {
 public:
  // Authored values.
  float velToSoundValue = 5;  // the speed that gives full volume
  std::string clipName = "Ball_Impact_Ground";
  bool playOnce = false;

  void Start() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void Touched(engine::Collider& other);

  bool playedBefore = false;
  engine::ObjectPtr<engine::Transform> cameraTransform;
};

}  // namespace golf

#pragma once
// Plays a ball's own sounds (shots, landing in sand or snow) where the player hears them: at the
// main camera.
#include <string>

#include "engine/core/component.h"
#include "engine/core/disposable.h"
#include "engine/core/object.h"

namespace golf {

class BallPhysics;

void PlayAtMainCamera(const std::string& item, float volume = 1.0f);

class BallSounds : public engine::Behaviour {
 public:
  // Authored.
  engine::ObjectPtr<BallPhysics> ballPhysics;

  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Subscription subscription;
};

}  // namespace golf

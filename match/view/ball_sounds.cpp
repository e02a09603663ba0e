/*
 * Plays each sound the ball reports at the main camera, or without a position when there is none,
 * and listens only while enabled.
 */
#include "match/view/ball_sounds.h"

#include "engine/audio/audio_controller.h"
#include "engine/render/camera.h"
#include "match/ball_physics.h"

namespace golf {

void PlayAtMainCamera(const std::string& item, float volume) {
  if (auto* camera = engine::Camera::main()) {
    engine::AudioController::Play(item, camera->transform().position(), volume);
  } else {
    engine::AudioController::Play(item, volume);
  }
}

void BallSounds::OnEnable() {
  // Without ballPhysics nothing is subscribed.
  if (ballPhysics) subscription = ballPhysics->BallSound.Subscribe([](const std::string& item) { PlayAtMainCamera(item); });
}

void BallSounds::OnDisable() {
  subscription.Dispose();
  subscription = {};
}

}  // namespace golf

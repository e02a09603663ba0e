/*
 * Plays a named sound at the main camera's position, or without a position when there is no main
 * camera.
 */
#include "match/surface_sounds.h"

#include "engine/audio/audio_controller.h"
#include "engine/render/camera.h"

namespace golf {

void PlayAtMainCamera(const std::string& item, float volume) {
  if (auto* camera = engine::Camera::main()) {
    engine::AudioController::Play(item, camera->transform().position(), volume);
  } else {
    engine::AudioController::Play(item, volume);
  }
}

}  // namespace golf

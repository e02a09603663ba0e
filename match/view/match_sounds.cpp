/*
 * Turns events into audio calls while enabled: a cue name from the controller goes to Play, and a
 * loaded scene's name decides whether music starts or fades. Both subscriptions sit in one
 * container, which OnDisable empties.
 */
#include "match/view/match_sounds.h"

#include "engine/audio/audio_controller.h"
#include "engine/core/scene_manager.h"
#include "engine/render/camera.h"
#include "match/game_controller.h"
#include "match/view/ball_sounds.h"

namespace golf {

void MatchSounds::OnEnable() {
  if (controller) subscriptions.Add(controller->SoundCue.Subscribe([this](const std::string& item) { Play(item); }));
  subscriptions.Add(engine::SceneManager::sceneLoaded().Subscribe([](engine::Scene scene) {
    if (scene.name == MenuSceneName) {
      engine::AudioController::PlayMusic(MenuMusic, 1.0f);
    } else {
      engine::AudioController::StopMusic(MusicFadeOutTime);
    }
  }));
}

void MatchSounds::OnDisable() { subscriptions.Clear(); }

void MatchSounds::Play(const std::string& item) {
  if (item == "Start" || item == "Go") {
    PlayAtMainCamera(item);
  } else if (auto* camera = engine::Camera::main(); camera && item == "Out") {
    engine::AudioController::Play(item, camera->transform());
  } else {
    // "Out" also lands here when there is no main camera, so the cue still plays, only without a
    // transform.
    engine::AudioController::Play(item);
  }
}

}  // namespace golf

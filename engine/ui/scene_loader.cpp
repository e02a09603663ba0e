/*
 * Runs one background scene load at a time. LoadSceneAsync starts the operation and announces it,
 * Update polls it each frame and lets go of it once done, and the operation's own completed event
 * leads to OnLoadFinished.
 */
#include "engine/ui/scene_loader.h"

#include "engine/core/log.h"
#include "engine/core/scene_manager.h"

namespace engine {

bool SceneLoader::LoadSceneAsync(const std::string& name) {
  std::string target = name.empty() ? sceneName : name;
  // A second request during a load is refused silently; only an unknown scene is logged.
  if (operation_ || !SceneManager::HasScene(target)) {
    if (!operation_) Debug::LogError("Cannot load unknown scene " + target);
    return false;
  }
  sceneName = target;
  progress_ = 0;
  operation_ = SceneManager::LoadSceneAsync(target);
  if (!operation_) return false;
  operation_->allowSceneActivation = allowSceneActivation;
  // The loader may be destroyed by the switch it asked for; it hears the end only if it survives.
  ObjectPtr<SceneLoader> self(this);
  operation_->completed.Subscribe([self, target](AsyncOperation&) {
    if (SceneLoader* loader = self.get()) loader->OnLoadFinished(target);
  });
  OnLoadStarted(target);
  return true;
}

void SceneLoader::SetAllowSceneActivation(bool allow) {
  allowSceneActivation = allow;
  if (operation_) operation_->allowSceneActivation = allow;
}

void SceneLoader::Update() {
  if (!operation_) return;
  // Copied each frame so that writing the public field directly also works.
  operation_->allowSceneActivation = allowSceneActivation;
  if (operation_->progress() != progress_) {
    progress_ = operation_->progress();
    OnProgressChanged(progress_);
  }
  // Dropped after the last progress report; until then new loads are refused.
  if (operation_->isDone()) operation_.reset();
}

}  // namespace engine

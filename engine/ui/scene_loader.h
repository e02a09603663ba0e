#pragma once
// Loads a scene in the background and reports its progress, holding the switch back while
// allowSceneActivation is false (a loading screen can finish its animation first).
#include <memory>
#include <string>

#include "engine/core/event.h"
#include "engine/core/game_object.h"

namespace engine {

class AsyncOperation;

class SceneLoader : public Behaviour {
 public:
  std::string sceneName;
  bool allowSceneActivation = true;
  Event<float> OnProgressChanged;
  Event<const std::string&> OnLoadStarted;
  Event<const std::string&> OnLoadFinished;

  // Starts loading sceneName (or the given scene); false when the scene is unknown or a load
  // is already running.
  bool LoadSceneAsync(const std::string& name = {});
  bool isLoading() const { return operation_ != nullptr; }
  float progress() const { return progress_; }
  void SetAllowSceneActivation(bool allow);

  void Update() override;

 private:
  std::shared_ptr<AsyncOperation> operation_;
  float progress_ = 0;
};

}  // namespace engine

#pragma once
// Scenes: builders registered by name. Loading a scene destroys the objects of the current scene
// (except those kept with DontDestroyOnLoad) and runs the new scene's builder.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/event.h"

namespace engine {

struct Scene {
  int handle = 0;
  std::string name;
  bool IsValid() const { return handle != 0; }
  friend bool operator==(const Scene&, const Scene&) = default;
};

// The state of a scene loaded in the background. The scene is built on the frame after the
// request and held there with progress 0.9 until allowSceneActivation is true; it then replaces
// the current scene, progress becomes 1, isDone true and completed is raised.
class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return isDone_; }
  bool allowSceneActivation = true;
  Event<AsyncOperation&> completed;
  const std::string& sceneName() const { return sceneName_; }

 private:
  friend class SceneManager;
  friend class EngineInternals;
  std::string sceneName_;
  float progress_ = 0;
  bool isDone_ = false;
  int64_t requestFrame_ = 0;
};

class SceneManager {
 public:
  using Builder = std::function<void()>;
  static void RegisterScene(const std::string& name, Builder builder);
  static bool HasScene(const std::string& name);

  // Replaces the current scene at the end of this frame (at once when no frame is running).
  // An unknown name logs an error and changes nothing.
  static void LoadScene(const std::string& name);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  static Scene GetActiveScene();

  // Raised after a scene's builder ran and it became the active scene.
  static Event<Scene>& sceneLoaded();
  // Raised just before a scene's objects are destroyed.
  static Event<Scene>& sceneUnloaded();
};

}  // namespace engine

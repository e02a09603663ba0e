#pragma once
// Private state of an engine instance; only engine/core's own files include this.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/core/scene_manager.h"
#include "engine/core/task.h"
#include "engine/core/wait.h"

namespace engine {

struct TimeState {
  double time = 0;            // scaled, start of frame
  double deltaTime = 0;       // scaled
  double unscaledTime = 0;
  double unscaledDeltaTime = 0;
  double fixedTime = 0;
  double realtime = 0;
  double timeScale = 1;
  int64_t frameCount = 0;
  bool inFixedStep = false;
};

class Scheduler {
 public:
  void Add(const std::shared_ptr<detail::WaitNode>& node) { nodes_.push_back(node); }
  // Resumes every due wait of the given kinds that was registered before this frame.
  void Run(bool endOfFrame, bool fixedUpdate, const TimeState& time);
  size_t Pending() const { return nodes_.size(); }

 private:
  std::vector<std::shared_ptr<detail::WaitNode>> nodes_;
};

class EngineInternals {
 public:
  TimeState time;
  Scheduler scheduler;
  bool inFrame = false;

  // Every live object, in creation order with holes; compacted after the frame.
  std::vector<std::unique_ptr<GameObject>> objects;
  // Components in creation order with holes; the update phases walk it.
  std::vector<Component*> components;
  std::vector<ObjectPtr<Component>> pendingStarts;
  std::vector<ObjectPtr<Component>> withFinishedCoroutines;
  std::vector<ObjectPtr<GameObject>> destroyObjects;
  std::vector<ObjectPtr<Component>> destroyComponents;
  struct Delayed {
    double at;
    ObjectPtr<GameObject> object;
    ObjectPtr<Component> component;
  };
  std::vector<Delayed> delayedDestroys;
  uint64_t nextCoroutineId = 1;

  // Scenes.
  std::map<std::string, SceneManager::Builder> sceneBuilders;
  Scene activeScene;
  int nextSceneHandle = 2;  // 1 is the DontDestroyOnLoad scene
  static constexpr int DontDestroyOnLoadHandle = 1;
  std::string pendingSceneLoad;
  std::vector<std::shared_ptr<AsyncOperation>> asyncLoads;
  Event<Scene> sceneLoaded;
  Event<Scene> sceneUnloaded;
  std::map<std::string, PrefabRef> prefabs;

  // Hooks.
  struct Hook {
    uint64_t id;
    FrameStage stage;
    std::function<void()> fn;
  };
  std::vector<Hook> hooks;
  uint64_t nextHookId = 1;
  void RunHooks(FrameStage stage);

  // Object registry.
  void Register(std::unique_ptr<GameObject> object);
  void RegisterComponent(Component* c);
  void UnregisterComponent(Component* c);
  void QueueStart(Component* c);
  // Frees an object and its children now, running OnDisable / OnDestroy.
  void DestroyObjectNow(GameObject* object);
  void DestroyComponentNow(Component* c);
  void ProcessDestroys();
  void SweepCoroutines();
  void Compact();
  void RunPendingStarts();
  void ProcessSceneLoads();
  void ReplaceScene(const std::string& name);

  // Last, so that frames still suspended are destroyed before anything above goes.
  detail::TaskFrameList taskFrames;
};

EngineInternals& Internals();  // of the current engine; throws when none

// Lifecycle transitions shared by GameObject, Component and the engine.
class ComponentLifecycle {
 public:
  // Brings a component in line with its object's activeInHierarchy and its enabled flag.
  static void Refresh(Component& c);
  static void Disable(Component& c);
  static void StopCoroutines(Component& c);
  // Disables, runs OnDestroy, cancels and disposes what is bound to the component's life.
  static void TearDown(EngineInternals& in, Component& c);
};

}  // namespace engine

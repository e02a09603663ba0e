#pragma once
// Include "engine/core/game_object.h" to use components: it defines the template helpers below.
// Components: the behaviour attached to game objects, with the engine's lifecycle.
//
// Lifecycle (per component): Awake once, when its object is first active in the hierarchy;
// OnEnable each time it becomes enabled and active; Start once, before its first FixedUpdate or
// Update; then FixedUpdate / Update / LateUpdate while enabled and active; OnDisable each time it
// stops being enabled and active; OnDestroy once, at the end of the frame it was destroyed in
// (only if it had woken up).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;
class Coroutine;
class CoroutineRunner;
struct CoroutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};
class CancellationToken;
class CancellationTokenSource;
class IDisposable;
class Component;
void Destroy(Component* component, float delay);

class Component : public Object {
 public:
  Component();
  ~Component() override;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(const std::string& tag) const;

  // Only the lifecycle of enabled components runs; every component can be switched.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  bool isActiveAndEnabled() const;

  template <class T> T* GetComponent() const;
  template <class T> std::vector<T*> GetComponents() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;

  // Coroutines run on this component and stop when it is disabled or destroyed.
  // Runs the routine at once up to its first wait. On an inactive component it logs an error and
  // does not run.
  CoroutineHandle StartCoroutine(Coroutine routine);
  void StopCoroutine(CoroutineHandle handle);
  void StopAllCoroutines();
  size_t RunningCoroutineCount() const;

  // Cancelled when the component is destroyed; for tasks bound to its life.
  CancellationToken GetCancellationTokenOnDestroy();
  // The disposable is disposed when the component is destroyed.
  void AddDisposable(std::shared_ptr<IDisposable> disposable);
  size_t DisposableCount() const { return disposables_.size(); }

  // Lifecycle, called by the engine.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}
  // Physics callbacks, after the physics step that produced them.
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionStay(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  // The message "AwakeSingleton" some components answer (see common/singleton_component.h).
  virtual void AwakeSingleton() {}

  bool awoken() const { return awoken_; }
  bool started() const { return started_; }
  bool destroyRequested() const { return destroyRequested_; }

 private:
  friend class GameObject;
  friend class Engine;
  friend class EngineInternals;
  friend class ComponentLifecycle;
  friend void Destroy(Component* component, float delay);

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool callbacksActive_ = false;  // OnEnable has run without a matching OnDisable
  bool destroyRequested_ = false;
  bool destroyed_ = false;
  bool startQueued_ = false;
  size_t updateIndex_ = static_cast<size_t>(-1);
  std::vector<std::unique_ptr<CoroutineRunner>> coroutines_;
  std::unique_ptr<CancellationTokenSource> destroyCancellation_;
  std::vector<std::shared_ptr<IDisposable>> disposables_;
};

// The engine the game was designed on separates "Behaviour" (can be enabled) from plain
// components; here every component can be enabled, and Behaviour is the base game scripts use.
class Behaviour : public Component {};

}  // namespace engine

#pragma once
// The engine instance and its frame loop.
//
// Engine::Frame(dt) runs, in this order: input hooks → fixed steps of exactly 1/60 s of scaled
// time (each: pending Starts, FixedUpdate of every component, physics-step hooks, fixed-update
// waits) → pre-update hooks → pending Starts, Update → post-update hooks → resumed coroutines and
// tasks → tween hooks → LateUpdate → render hooks → end-of-frame waits → post-render hooks →
// deferred destroys → pending scene load.
//
// One engine is current at a time; game code reaches it through the static APIs (Time,
// SceneManager, GameObject::Create, ...). Tests use HeadlessRunner to drive frames with virtual
// time.
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class Component;
class GameObject;
class EngineInternals;

enum class FrameStage { Input, PhysicsStep, PreUpdate, PostUpdate, Tweens, Render, PostRender };

// Per-engine state of a facility (physics world, tween manager, input state, ...); created on
// first use, destroyed with the engine after every object.
class EngineService {
 public:
  virtual ~EngineService() = default;
};

struct HookId {
  uint64_t value = 0;
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();      // throws when no engine exists
  static Engine* TryCurrent();

  // One frame; realDeltaSeconds is the unscaled time since the last frame.
  void Frame(double realDeltaSeconds);
  bool inFrame() const;

  HookId AddHook(FrameStage stage, std::function<void()> hook);
  void RemoveHook(HookId id);

  template <class T>
  T& Service() {
    auto key = std::type_index(typeid(T));
    auto it = services_.find(key);
    if (it != services_.end()) return static_cast<T&>(*it->second);
    auto owned = std::make_unique<T>();
    T& ref = *owned;
    services_.emplace(key, std::move(owned));
    serviceOrder_.push_back(key);
    return ref;
  }
  template <class T>
  T* FindService() {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

  // Application pause and quit: every component hears OnApplicationPause / OnApplicationQuit.
  void SetApplicationPaused(bool paused);
  void RequestQuit(int exitCode);
  bool quitRequested() const { return quitRequested_; }
  int exitCode() const { return exitCode_; }
  int targetFrameRate = 60;
  // No window or GPU: render hooks still run, for the recording renderer.
  bool headless = true;

  EngineInternals& internals() { return *internals_; }

 private:
  std::unique_ptr<EngineInternals> internals_;
  std::unordered_map<std::type_index, std::unique_ptr<EngineService>> services_;
  std::vector<std::type_index> serviceOrder_;
  bool quitRequested_ = false;
  int exitCode_ = 0;
  int64_t fixedSteps_ = 0;
};

// Lets another engine live for a while beside the current one, as a planner does that tries shots
// in a world of its own: while the scope lasts no engine is current, so a new one can be made and
// run; the engine set aside is current again when the scope ends. Nothing of the set-aside
// engine may be touched meanwhile, and every engine made inside must be gone before the end.
class EngineSetAside {
 public:
  EngineSetAside();
  ~EngineSetAside();
  EngineSetAside(const EngineSetAside&) = delete;
  EngineSetAside& operator=(const EngineSetAside&) = delete;

 private:
  Engine* setAside_;
};

// Drives an engine with virtual time: each Frame advances time by exactly the given step.
class HeadlessRunner {
 public:
  HeadlessRunner();
  ~HeadlessRunner();
  Engine& engine() { return *engine_; }
  void Frame(double dt = 1.0 / 60.0);
  void Frames(int count, double dt = 1.0 / 60.0);
  // Runs frames of dt until at least `seconds` of unscaled time have passed.
  void Advance(double seconds, double dt = 1.0 / 60.0);
  // Runs frames until the condition holds; false when maxFrames ran out first.
  bool RunUntil(const std::function<bool()>& condition, int maxFrames = 100000, double dt = 1.0 / 60.0);

 private:
  std::unique_ptr<Engine> engine_;
};

}  // namespace engine

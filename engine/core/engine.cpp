/*
 * Drives the game frame by frame for the single engine that current points to. Frame advances the
 * clocks, then runs input hooks, the fixed steps that are due, updates, scheduled work, tweens,
 * late updates and rendering; destruction and scene loads wait until after that. The Time
 * functions read the values Frame writes, and hooks let other systems join at a chosen stage. An
 * engine must exist before Internals or the Time getters are used, except timeOnAnyThread, which
 * reads an atomic copy of the game time.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <stdexcept>

#include "engine/core/coroutine.h"
#include "engine/core/engine_internals.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {
namespace {
Engine* current = nullptr;
std::atomic<double> frameStartTime{0.0};
}

Engine::Engine() : internals_(std::make_unique<EngineInternals>()) {
  // Thrown before current is touched, so the engine that already runs stays the current one.
  if (current) throw std::logic_error("Only one engine may exist at a time");
  current = this;
  frameStartTime.store(0.0, std::memory_order_relaxed);
  internals_->activeScene = Scene{internals_->nextSceneHandle++, ""};
}

Engine::~Engine() {
  auto& in = *internals_;
  // Objects first, so components can still reach the services in OnDestroy. OnDestroy may
  // create objects, so walk by index until every slot is empty.
  for (size_t i = 0; i < in.objects.size(); ++i) {
    GameObject* o = in.objects[i].get();
    if (o && o->transform().parent() == nullptr) in.DestroyObjectNow(o);
  }
  in.objects.clear();
  // With every component gone nothing can answer a task that still waits (a dialog, a reply),
  // and the frame is owned by nothing else: end it while the services its locals may reach live.
  in.taskFrames.DestroyAll();
  for (auto it = serviceOrder_.rbegin(); it != serviceOrder_.rend(); ++it) services_.erase(*it);
  // Cleared last, because OnDestroy, task locals and service destructors may still call
  // Engine::Current.
  current = nullptr;
}

Engine& Engine::Current() {
  if (!current) throw std::logic_error("No engine is running");
  return *current;
}
Engine* Engine::TryCurrent() { return current; }
EngineInternals& Internals() { return Engine::Current().internals(); }

// Hides the running engine so that another can be built in this scope; the destructor puts the
// hidden one back.
EngineSetAside::EngineSetAside() : setAside_(current) { current = nullptr; }

EngineSetAside::~EngineSetAside() {
  // An engine made inside and still alive would be lost track of: stop rather than run two.
  if (current) std::terminate();
  current = setAside_;
}

bool Engine::inFrame() const { return internals_->inFrame; }

HookId Engine::AddHook(FrameStage stage, std::function<void()> hook) {
  uint64_t id = internals_->nextHookId++;
  internals_->hooks.push_back({id, stage, std::move(hook)});
  return HookId{id};
}
void Engine::RemoveHook(HookId id) {
  std::erase_if(internals_->hooks, [&](const EngineInternals::Hook& h) { return h.id == id.value; });
}

void EngineInternals::RunHooks(FrameStage stage) {
  // Hooks may add or remove hooks; run the ones present at the start.
  std::vector<uint64_t> ids;
  for (auto& h : hooks) {
    if (h.stage == stage) ids.push_back(h.id);
  }
  // Each hook is looked up again by id, because an earlier one may have removed it or made the
  // vector reallocate. A hook removed during the stage is skipped.
  for (uint64_t id : ids) {
    auto it = std::find_if(hooks.begin(), hooks.end(), [&](const Hook& h) { return h.id == id; });
    if (it != hooks.end()) {
      auto fn = it->fn;  // the hook may remove itself
      fn();
    }
  }
}

void Engine::SetApplicationPaused(bool paused) {
  // Works on a copy of the list, so callbacks may add components; those added meanwhile are not
  // told.
  auto comps = internals_->components;
  for (Component* c : comps) {
    if (c && c->isActiveAndEnabled()) c->OnApplicationPause(paused);
  }
}

void Engine::RequestQuit(int code) {
  // The first request wins: a quit with 0 followed by one with 2 still exits with 0. Setting the
  // flag first also lets OnApplicationQuit request a quit without recursion.
  if (quitRequested_) return;
  quitRequested_ = true;
  exitCode_ = code;
  auto comps = internals_->components;
  for (Component* c : comps) {
    if (c && c->isActiveAndEnabled()) c->OnApplicationQuit();
  }
}

void Engine::Frame(double realDeltaSeconds) {
  auto& in = *internals_;
  auto& t = in.time;
  if (realDeltaSeconds < 0) realDeltaSeconds = 0;
  in.inFrame = true;
  t.frameCount++;
  t.unscaledDeltaTime = realDeltaSeconds;
  t.unscaledTime += realDeltaSeconds;
  t.realtime += realDeltaSeconds;
  // Only game time is clamped and scaled; the unscaled and realtime clocks take the full delta.
  // With a time scale of 0 game time stands still and no fixed step comes due.
  double clamped = std::min<double>(realDeltaSeconds, Time::maximumDeltaTime);
  t.deltaTime = clamped * t.timeScale;
  t.time += t.deltaTime;
  frameStartTime.store(t.time, std::memory_order_relaxed);

  in.RunHooks(FrameStage::Input);

  // Fixed steps: counted from the step index so no rounding error accumulates.
  constexpr double step = 1.0 / 60.0;
  const double frameDelta = t.deltaTime;
  // Frames of 0.01 s give no step at 0.01, one at 0.02, none at 0.03 and the second at 0.04, since
  // steps fall due at 0.0167 and 0.0333. The small tolerance keeps a step from slipping to the
  // next frame when summed deltas land just below its time.
  while ((static_cast<double>(fixedSteps_ + 1)) * step <= t.time + 1e-9) {
    ++fixedSteps_;
    t.fixedTime = static_cast<double>(fixedSteps_) * step;
    t.inFixedStep = true;
    t.deltaTime = step;
    // Repeated in every step, so a component created in one step gets its Start before its first
    // FixedUpdate in the next.
    in.RunPendingStarts();
    // The count is taken once, so components added during the loop wait for a later pass. Indexing
    // survives growth of the vector, and slots may be null.
    for (size_t i = 0, n = in.components.size(); i < n; ++i) {
      Component* c = in.components[i];
      if (c && c->callbacksActive_ && c->started_) c->FixedUpdate();
    }
    in.RunHooks(FrameStage::PhysicsStep);
    in.scheduler.Run(false, true, t);
    t.inFixedStep = false;
  }
  // The steps overwrote deltaTime with the step length; Update and later stages need the frame's
  // own value.
  t.deltaTime = frameDelta;

  in.RunHooks(FrameStage::PreUpdate);
  in.RunPendingStarts();
  for (size_t i = 0, n = in.components.size(); i < n; ++i) {
    Component* c = in.components[i];
    if (c && c->callbacksActive_ && c->started_) c->Update();
  }
  in.RunHooks(FrameStage::PostUpdate);
  in.scheduler.Run(false, false, t);
  in.SweepCoroutines();
  in.RunHooks(FrameStage::Tweens);
  for (size_t i = 0, n = in.components.size(); i < n; ++i) {
    Component* c = in.components[i];
    if (c && c->callbacksActive_ && c->started_) c->LateUpdate();
  }
  in.RunHooks(FrameStage::Render);
  in.scheduler.Run(true, false, t);
  in.RunHooks(FrameStage::PostRender);

  for (auto it = in.delayedDestroys.begin(); it != in.delayedDestroys.end();) {
    // Due times are compared with scaled game time, so a delayed destroy also waits while the time
    // scale is 0. This loop comes before ProcessDestroys so that whatever falls due goes in the
    // same frame.
    if (it->at <= t.time) {
      if (it->object) Destroy(it->object.get());
      if (it->component) Destroy(it->component.get());
      it = in.delayedDestroys.erase(it);
    } else {
      ++it;
    }
  }
  in.ProcessDestroys();
  in.SweepCoroutines();
  in.ProcessSceneLoads();
  // Left until the end, when no loop in this frame is still walking the components by index.
  in.Compact();
  in.inFrame = false;
}

// ---- Time ----

float Time::time() { return static_cast<float>(timeAsDouble()); }
double Time::timeAsDouble() {
  auto& t = Internals().time;
  // Inside a fixed step the time is that of the step: in a frame that reaches 0.0333, the first
  // step sees 0.0167 and the second 0.0333.
  return t.inFixedStep ? t.fixedTime : t.time;
}
float Time::deltaTime() { return static_cast<float>(Internals().time.deltaTime); }
float Time::unscaledTime() { return static_cast<float>(Internals().time.unscaledTime); }
float Time::unscaledDeltaTime() { return static_cast<float>(Internals().time.unscaledDeltaTime); }
float Time::fixedTime() { return static_cast<float>(Internals().time.fixedTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(Internals().time.realtime); }
double Time::realtimeSinceStartupAsDouble() { return Internals().time.realtime; }
int64_t Time::frameCount() { return Internals().time.frameCount; }
float Time::timeScale() { return static_cast<float>(Internals().time.timeScale); }
void Time::SetTimeScale(float scale) { Internals().time.timeScale = scale < 0 ? 0.0 : scale; }
bool Time::inFixedTimeStep() { return Internals().time.inFixedStep; }
double Time::timeOnAnyThread() { return frameStartTime.load(std::memory_order_relaxed); }

// ---- HeadlessRunner ----

HeadlessRunner::HeadlessRunner() : engine_(std::make_unique<Engine>()) {}
HeadlessRunner::~HeadlessRunner() = default;
void HeadlessRunner::Frame(double dt) { engine_->Frame(dt); }
void HeadlessRunner::Frames(int count, double dt) {
  for (int i = 0; i < count; ++i) engine_->Frame(dt);
}
void HeadlessRunner::Advance(double seconds, double dt) {
  // Measured in unscaled time, so it also finishes while the game is paused by its time scale. The
  // last frame may overshoot: 1 second at 0.4 takes three frames and ends at 1.2. The delta must
  // be above zero for the loop to end.
  double end = engine_->internals().time.unscaledTime + seconds - 1e-9;
  while (engine_->internals().time.unscaledTime < end) engine_->Frame(dt);
}
bool HeadlessRunner::RunUntil(const std::function<bool()>& condition, int maxFrames, double dt) {
  for (int i = 0; i < maxFrames; ++i) {
    if (condition()) return true;
    engine_->Frame(dt);
  }
  // Checks once more after the last frame, so a condition met by that frame counts; with maxFrames
  // 0 this is the only check.
  return condition();
}

}  // namespace engine

/*
 * Keeps the engine's registry of objects and components and carries out work that other code only
 * queues: Start calls, destroys, scene loads and coroutine waits. Removing an entry leaves a null
 * hole in its vector, so stored indices stay valid until Compact closes the holes and renumbers.
 * The Start, destroy and wait queues are moved into a local batch before being worked through, so
 * callbacks can queue more without disturbing the loop. SceneManager replaces the scene at once
 * outside a frame, and leaves the load to ProcessSceneLoads inside one.
 */
#include "engine/core/engine_internals.h"

#include <algorithm>

#include "engine/core/cancellation.h"
#include "engine/core/coroutine.h"
#include "engine/core/disposable.h"
#include "engine/core/log.h"

namespace engine {

void EngineInternals::Register(std::unique_ptr<GameObject> object) {
  // The slot number lets DestroyObjectNow reach the owning pointer without a search. It has to be
  // stored before the move empties `object`.
  object->ownerIndex_ = objects.size();
  objects.push_back(std::move(object));
}

void EngineInternals::RegisterComponent(Component* c) {
  c->updateIndex_ = components.size();
  components.push_back(c);
}

// Nulls the slot instead of erasing it, so the indices of later components stay true. A second
// call does nothing, because the index is by then the largest size_t and fails the range check.
void EngineInternals::UnregisterComponent(Component* c) {
  if (c->updateIndex_ < components.size() && components[c->updateIndex_] == c) {
    components[c->updateIndex_] = nullptr;
  }
  c->updateIndex_ = static_cast<size_t>(-1);
}

void EngineInternals::QueueStart(Component* c) {
  c->startQueued_ = true;
  pendingStarts.emplace_back(c);
}

void EngineInternals::RunPendingStarts() {
  // Start may enable more components; their Start runs in the same pass.
  while (!pendingStarts.empty()) {
    auto batch = std::move(pendingStarts);
    pendingStarts.clear();
    for (auto& p : batch) {
      Component* c = p.get();
      if (!c) continue;
      c->startQueued_ = false;
      // A component disabled since it was queued is dropped here; its startQueued_ is already
      // clear, so it can be queued again later. started_ is set before the call so that Start
      // cannot run twice if it causes another queueing.
      if (c->started_ || !c->callbacksActive_) continue;
      c->started_ = true;
      c->Start();
    }
  }
}

namespace {
}  // namespace

// Disabling comes before OnDestroy, and OnDestroy is skipped for a component that never awoke.
// destroyed_ is set only afterwards, so GetComponent still finds the component during OnDestroy;
// the cached lookups are then dropped because they do not check that flag.
void ComponentLifecycle::TearDown(EngineInternals& in, Component& c) {
  if (c.destroyed_) return;
  if (c.callbacksActive_) ComponentLifecycle::Disable(c);
  if (c.awoken_) c.OnDestroy();
  c.destroyed_ = true;
  if (c.gameObject_) c.gameObject_->ForgetLookups();
  if (c.destroyCancellation_) c.destroyCancellation_->Cancel();
  // Moved to a local so that a Dispose call reaching back into the component cannot change the
  // vector being walked.
  auto disposables = std::move(c.disposables_);
  for (auto& d : disposables) d->Dispose();
  c.coroutines_.clear();
  in.UnregisterComponent(&c);
}

namespace {

// Lists each parent before its descendants; DestroyObjectNow relies on this when it frees in
// reverse.
void CollectSubtree(GameObject& go, std::vector<GameObject*>& out) {
  out.push_back(&go);
  for (Transform* child : go.transform().children()) CollectSubtree(child->gameObject(), out);
}
}  // namespace

void EngineInternals::DestroyObjectNow(GameObject* object) {
  ObjectPtr<GameObject> alive(object);
  if (!alive) return;
  std::vector<GameObject*> subtree;
  CollectSubtree(*object, subtree);
  // The whole subtree is marked before the first callback runs, so during teardown Find skips
  // these objects and Destroy on them returns early.
  for (GameObject* go : subtree) go->destroyRequested_ = true;
  for (GameObject* go : subtree) {
    // Walks by index and rereads the size, since OnDestroy may add components, which can
    // reallocate the vector; the added ones are torn down too.
    for (size_t i = 0; i < go->components_.size(); ++i) ComponentLifecycle::TearDown(*this, *go->components_[i]);
    // The transform is not in the component list, but what is bound to it must end too.
    ComponentLifecycle::TearDown(*this, go->transform_);
  }
  if (!alive) return;
  object->transform_.SetParent(nullptr, true);
  // Children are freed with their parent: free the deepest first so no one points at a freed parent.
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
    GameObject* go = *it;
    size_t idx = go->ownerIndex_;
    if (idx < objects.size() && objects[idx].get() == go) {
      // The slot becomes a hole before the destructor runs. The children were freed earlier in
      // this loop, so their stale pointers are cleared first.
      auto owned = std::move(objects[idx]);
      owned->transform_.children_.clear();
      owned.reset();
    }
  }
}

void EngineInternals::DestroyComponentNow(Component* c) {
  ObjectPtr<Component> alive(c);
  if (!alive) return;
  ComponentLifecycle::TearDown(*this, *c);
  GameObject* owner = c->gameObject_;
  auto& list = owner->components_;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
  if (it != list.end()) list.erase(it);
  owner->ForgetLookups();
}

// Components go before objects in each round. An entry whose target was already freed, such as a
// component that went with its object, reads as null and is skipped.
void EngineInternals::ProcessDestroys() {
  // OnDestroy may destroy more; loop until quiet.
  while (!destroyObjects.empty() || !destroyComponents.empty()) {
    auto comps = std::move(destroyComponents);
    destroyComponents.clear();
    for (auto& c : comps) {
      if (c) DestroyComponentNow(c.get());
    }
    auto objs = std::move(destroyObjects);
    destroyObjects.clear();
    for (auto& o : objs) {
      if (o) DestroyObjectNow(o.get());
    }
  }
}

void EngineInternals::SweepCoroutines() {
  auto owners = std::move(withFinishedCoroutines);
  withFinishedCoroutines.clear();
  for (auto& owner : owners) {
    Component* c = owner.get();
    if (!c) continue;
    auto& list = c->coroutines_;
    // Finished routines report a failure before they are erased; one that was only stopped is
    // dropped without a report.
    for (auto& r : list) {
      if (r->finished()) r->ReportFailure();
    }
    std::erase_if(list, [](auto& r) { return r->finished() || r->stopped(); });
  }
}

// Keeps creation order while closing holes: [A, null, B] becomes [A, B] and B's index goes from 2
// to 1. With the old index, UnregisterComponent would miss B's slot and leave a dangling pointer.
void EngineInternals::Compact() {
  if (std::find(components.begin(), components.end(), nullptr) != components.end()) {
    std::erase(components, nullptr);
    for (size_t i = 0; i < components.size(); ++i) components[i]->updateIndex_ = i;
  }
  bool holes = std::any_of(objects.begin(), objects.end(), [](auto& o) { return !o; });
  if (holes) {
    std::erase_if(objects, [](auto& o) { return !o; });
    for (size_t i = 0; i < objects.size(); ++i) objects[i]->ownerIndex_ = i;
  }
}

void EngineInternals::ReplaceScene(const std::string& name) {
  auto it = sceneBuilders.find(name);
  if (it == sceneBuilders.end()) {
    Debug::LogError("Scene '" + name + "' couldn't be loaded because it has not been registered.");
    return;
  }
  Scene old = activeScene;
  // Roots are gathered first because destroying them runs callbacks that may grow `objects`.
  // Objects kept by DontDestroyOnLoad carry handle 1, so they do not match the old scene.
  std::vector<GameObject*> roots;
  for (auto& o : objects) {
    if (o && o->sceneHandle_ == old.handle && o->transform().parent() == nullptr) roots.push_back(o.get());
  }
  for (GameObject* r : roots) DestroyObjectNow(r);
  sceneUnloaded.Invoke(old);
  // Set before the builder runs, because GameObject::Create stamps new objects with this handle.
  // Handlers of sceneUnloaded still see the old scene as active.
  activeScene = Scene{nextSceneHandle++, name};
  auto builder = it->second;  // the builder may register scenes
  builder();
  sceneLoaded.Invoke(activeScene);
}

void EngineInternals::ProcessSceneLoads() {
  if (!pendingSceneLoad.empty()) {
    // Emptied before the load, so a load requested meanwhile by the builder or a handler stays
    // pending for the next call.
    auto name = std::move(pendingSceneLoad);
    pendingSceneLoad.clear();
    ReplaceScene(name);
  }
  if (asyncLoads.empty()) return;
  // Async loads activate one at a time in request order; one held back by allowSceneActivation
  // also holds those behind it, with its progress at 0.9. A request made in frame 10 can activate
  // in frame 11 at the earliest.
  auto op = asyncLoads.front();
  if (time.frameCount <= op->requestFrame_) return;
  op->progress_ = 0.9f;
  if (!op->allowSceneActivation) return;
  asyncLoads.erase(asyncLoads.begin());
  ReplaceScene(op->sceneName_);
  op->progress_ = 1.0f;
  op->isDone_ = true;
  op->completed.Invoke(*op);
}

// ---- Scheduler ----

void Scheduler::Run(bool endOfFrame, bool fixedUpdate, const TimeState& t) {
  using detail::WaitKind;
  auto nodes = std::move(nodes_);
  nodes_.clear();
  std::vector<std::shared_ptr<detail::WaitNode>> keep, ready;
  for (auto& n : nodes) {
    if (n->abandoned || (n->stopped && *n->stopped)) continue;
    // endOfFrame takes precedence over fixedUpdate; with both false, this is the main phase, which
    // takes every other kind.
    bool phase = endOfFrame    ? n->kind == WaitKind::EndOfFrame
                 : fixedUpdate ? n->kind == WaitKind::FixedUpdate
                               : (n->kind != WaitKind::EndOfFrame && n->kind != WaitKind::FixedUpdate);
    if (!phase) {
      keep.push_back(n);
      continue;
    }
    bool due = false;
    // A cancelled wait is due without regard to its time or condition, but still only in its own
    // phase. It is resumed, not dropped, with the flag set.
    if (n->token.IsCancellationRequested()) {
      n->cancelled = true;
      due = true;
    } else {
      switch (n->kind) {
        case WaitKind::EndOfFrame:
        case WaitKind::FixedUpdate: due = true; break;
        case WaitKind::NextFrame: due = t.frameCount > n->registeredFrame; break;
        // The small tolerance absorbs rounding in summed frame times, which could otherwise cost
        // an extra frame. The frame check makes even a zero-second wait last until the next frame.
        case WaitKind::ScaledTime: due = t.frameCount > n->registeredFrame && t.time + 1e-9 >= n->until; break;
        case WaitKind::RealTime: due = t.frameCount > n->registeredFrame && t.realtime + 1e-9 >= n->until; break;
        case WaitKind::Until: due = t.frameCount > n->registeredFrame && n->condition(); break;
      }
    }
    (due ? ready : keep).push_back(n);
  }
  // Waits registered while resuming go after the ones kept.
  keep.insert(keep.end(), nodes_.begin(), nodes_.end());
  // Restored before anything resumes: resumed code adds its new waits to nodes_, and a later
  // assignment would lose them.
  nodes_ = std::move(keep);
  for (auto& n : ready) {
    // An earlier resume may have stopped this routine or destroyed its frame.
    if (n->abandoned || (n->stopped && *n->stopped)) continue;
    auto h = n->handle;
    // Cleared first, as the resumed coroutine may finish and leave the handle dangling.
    n->handle = {};
    if (h) h.resume();
  }
}

// ---- SceneManager ----

void SceneManager::RegisterScene(const std::string& name, Builder builder) {
  Internals().sceneBuilders[name] = std::move(builder);
}
bool SceneManager::HasScene(const std::string& name) { return Internals().sceneBuilders.count(name) > 0; }

void SceneManager::LoadScene(const std::string& name) {
  auto& in = Internals();
  if (!in.sceneBuilders.count(name)) {
    Debug::LogError("Scene '" + name + "' couldn't be loaded because it has not been registered.");
    return;
  }
  // Inside a frame only the name is kept, so the last of several requests wins. Outside one, the
  // old objects are gone and the new scene is built before this returns.
  if (in.inFrame) {
    in.pendingSceneLoad = name;
  } else {
    in.ReplaceScene(name);
  }
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  auto& in = Internals();
  if (!in.sceneBuilders.count(name)) {
    Debug::LogError("Scene '" + name + "' couldn't be loaded because it has not been registered.");
    // Callers get null for an unregistered name and must check before using the operation.
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  op->sceneName_ = name;
  op->requestFrame_ = in.time.frameCount;
  in.asyncLoads.push_back(op);
  return op;
}

Scene SceneManager::GetActiveScene() { return Internals().activeScene; }
Event<Scene>& SceneManager::sceneLoaded() { return Internals().sceneLoaded; }
Event<Scene>& SceneManager::sceneUnloaded() { return Internals().sceneUnloaded; }

}  // namespace engine

/*
 * Owns the tweens that play on their own and advances them once per frame through an engine hook.
 * New tweens go into tweens_, or into added_ while Update walks the list, and are merged at its
 * end. Killed tweens and those taken into a sequence can stay listed until that point, so the
 * loops here skip them. Watch ties an object's teardown to ObjectDestroyed, which kills the tweens
 * bound to it.
 */
#include "engine/core/tween_manager.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/disposable.h"
#include "engine/core/engine_internals.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/tween_core.h"

namespace engine {

TweenManager::TweenManager() : engine_(Engine::Current()) {
  hook_ = engine_.AddHook(FrameStage::Tweens, [this] { Update(); });
}

TweenManager::~TweenManager() { engine_.RemoveHook(hook_); }

TweenManager& TweenManager::Current() { return Engine::Current().Service<TweenManager>(); }

void TweenManager::Add(std::shared_ptr<detail::TweenCore> tween) {
  (updating_ ? added_ : tweens_).push_back(std::move(tween));
}

void TweenManager::Watch(Object& object) {
  const int64_t id = object.GetInstanceID();
  // One disposable per object is enough, since ObjectDestroyed looks up the tweens by id at that
  // time.
  if (!watched_.insert(id).second) return;
  // Components tell us when they are torn down, before anything is freed, so no tween touches
  // a dead object; other objects are caught by their life token on the next update.
  Component* component = dynamic_cast<Component*>(&object);
  if (auto* go = dynamic_cast<GameObject*>(&object)) component = &go->transform();
  if (!component) return;
  // The disposable holds a plain this and may outlive the manager; the token expires with the
  // manager and turns the call into a no-op.
  std::weak_ptr<char> alive = alive_;
  component->AddDisposable(std::make_shared<ActionDisposable>([this, alive, id] {
    if (!alive.expired()) ObjectDestroyed(id);
  }));
}

void TweenManager::ObjectDestroyed(int64_t id) {
  watched_.erase(id);
  for (auto* list : {&tweens_, &added_}) {
    // A copy, because onKill may create tweens and so grow the list during the loop.
    auto snapshot = *list;
    for (auto& t : snapshot) {
      if (t->killed || t->parent) continue;
      if (t->BoundTo(id)) {
        t->Kill();
      } else {
        // Children of a sequence are skipped by the loop, so the sequence passes the news on to
        // its own.
        t->ForgetTarget(id);
      }
    }
  }
}

void TweenManager::Update() {
  const auto& time = engine_.internals().time;
  const double scaled = time.deltaTime;
  const double unscaled = time.unscaledDeltaTime;
  updating_ = true;
  for (size_t i = 0; i < tweens_.size(); ++i) {
    auto tween = tweens_[i];  // a callback may drop every other reference
    if (tween->killed || tween->parent) continue;
    // Catching per tween lets the others still advance this frame and lets updating_ be reset
    // below.
    try {
      tween->Advance(tween->unscaled ? unscaled : scaled);
    } catch (const std::exception& e) {
      Debug::LogError(std::string("A tween failed and was killed: ") + e.what());
      tween->Kill();
    }
  }
  updating_ = false;
  std::erase_if(tweens_, [](const auto& t) { return t->killed || t->parent; });
  tweens_.insert(tweens_.end(), added_.begin(), added_.end());
  added_.clear();
}

int TweenManager::KillAll(bool complete) {
  int count = 0;
  for (auto* list : {&tweens_, &added_}) {
    auto snapshot = *list;
    for (auto& t : snapshot) {
      if (t->killed || t->parent) continue;
      Tween(t).Kill(complete);
      ++count;
    }
  }
  return count;
}

int TweenManager::Kill(int64_t targetId, bool complete) {
  int count = 0;
  for (auto* list : {&tweens_, &added_}) {
    auto snapshot = *list;
    for (auto& t : snapshot) {
      // Links do not count here, unlike in BoundTo.
      if (t->killed || t->parent || !t->hasTarget || t->targetId != targetId) continue;
      Tween(t).Kill(complete);
      ++count;
    }
  }
  return count;
}

size_t TweenManager::ActiveCount() const {
  size_t n = 0;
  for (auto* list : {&tweens_, &added_}) {
    n += static_cast<size_t>(std::count_if(list->begin(), list->end(), [](const auto& t) { return !t->killed && !t->parent; }));
  }
  return n;
}

namespace Tweens {
int KillAll(bool complete) { return TweenManager::Current().KillAll(complete); }
int Kill(const Object& target, bool complete) { return TweenManager::Current().Kill(target.GetInstanceID(), complete); }
}  // namespace Tweens

}  // namespace engine

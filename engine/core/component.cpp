/*
 * Ties a component to its game object and moves it through its lifecycle. Refresh compares whether
 * the component should run with callbacksActive_ and calls Awake, OnEnable or OnDisable to close
 * the gap, so a caller changes the state first and then calls it. Stopping a coroutine only marks
 * it: the runner stays in coroutines_ and the component is queued in withFinishedCoroutines for a
 * later sweep.
 */
#include "engine/core/cancellation.h"
#include "engine/core/coroutine.h"
#include "engine/core/disposable.h"
#include "engine/core/engine_internals.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

Component::Component() = default;
Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name; }
const std::string& Component::tag() const { return gameObject_->tag; }
bool Component::CompareTag(const std::string& t) const { return gameObject_->tag == t; }

void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  if (gameObject_ && this != &gameObject_->transform()) ComponentLifecycle::Refresh(*this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && !destroyed_;
}

CoroutineHandle Component::StartCoroutine(Coroutine routine) {
  if (!isActiveAndEnabled()) {
    Debug::LogError("Coroutine couldn't be started because the game object '" + name() + "' is inactive!");
    return {};
  }
  auto& in = Internals();
  uint64_t id = in.nextCoroutineId++;
  ObjectPtr<Component> self(this);
  // Called from the routine's final suspend, while its frame is still in use, so it only queues
  // the component and destroys nothing.
  routine.handle().promise().onFinished = [self] {
    if (self) Internals().withFinishedCoroutines.push_back(self);
  };
  // The runner is stored before it begins, so a routine that calls StopAllCoroutines in its first
  // part also stops itself. The raw pointer stays good if the routine starts others and the vector
  // grows.
  coroutines_.push_back(std::make_unique<CoroutineRunner>(id, std::move(routine)));
  CoroutineRunner* runner = coroutines_.back().get();
  runner->Begin();
  return CoroutineHandle{id};
}

void Component::StopCoroutine(CoroutineHandle handle) {
  for (auto& r : coroutines_) {
    if (r->id() == handle.id) r->Stop();
  }
  Internals().withFinishedCoroutines.emplace_back(this);
}

void Component::StopAllCoroutines() { ComponentLifecycle::StopCoroutines(*this); }

size_t Component::RunningCoroutineCount() const {
  size_t n = 0;
  for (auto& r : coroutines_) {
    if (!r->finished() && !r->stopped()) ++n;
  }
  return n;
}

CancellationToken Component::GetCancellationTokenOnDestroy() {
  if (!destroyCancellation_) {
    destroyCancellation_ = std::make_unique<CancellationTokenSource>();
    // A token first asked for after destruction comes back already cancelled.
    if (destroyed_) destroyCancellation_->Cancel();
  }
  return destroyCancellation_->Token();
}

void Component::AddDisposable(std::shared_ptr<IDisposable> disposable) {
  if (destroyed_) {
    disposable->Dispose();
    return;
  }
  // A long-lived component that subscribes and unsubscribes again and again would otherwise
  // keep every finished subscription until it dies; drop those now and then.
  if (disposables_.size() >= 32 && (disposables_.size() & (disposables_.size() - 1)) == 0) {
    // Runs only when the size is a power of two from 32 up: 32 & 31 is 0, but 33 & 32 is not. Only
    // an ActionDisposable can tell that it is spent, so other kinds are kept.
    std::erase_if(disposables_, [](const std::shared_ptr<IDisposable>& d) {
      auto* action = dynamic_cast<ActionDisposable*>(d.get());
      return action && action->disposed();
    });
  }
  disposables_.push_back(std::move(disposable));
}

Subscription& Subscription::AddTo(Component& component) {
  if (d_) component.AddDisposable(d_);
  return *this;
}

// ---- lifecycle ----

void ComponentLifecycle::Refresh(Component& c) {
  if (c.destroyed_) return;
  bool active = c.gameObject_->activeInHierarchy();
  if (active && !c.awoken_) {
    c.awoken_ = true;
    c.Awake();
    // Awake may destroy or deactivate its own object, so both are checked again before OnEnable.
    if (c.destroyed_) return;
    active = c.gameObject_->activeInHierarchy();
  }
  bool shouldRun = active && c.enabled_;
  if (shouldRun && !c.callbacksActive_) {
    // Set before OnEnable, so a Refresh triggered from inside it does not call OnEnable a second
    // time.
    c.callbacksActive_ = true;
    c.OnEnable();
    if (!c.started_ && !c.startQueued_) Internals().QueueStart(&c);
  } else if (!shouldRun && c.callbacksActive_) {
    Disable(c);
  }
}

void ComponentLifecycle::Disable(Component& c) {
  c.callbacksActive_ = false;
  StopCoroutines(c);
  c.OnDisable();
}

void ComponentLifecycle::StopCoroutines(Component& c) {
  if (c.coroutines_.empty()) return;
  for (auto& r : c.coroutines_) r->Stop();
  if (auto* e = Engine::TryCurrent()) e->internals().withFinishedCoroutines.emplace_back(&c);
}

}  // namespace engine

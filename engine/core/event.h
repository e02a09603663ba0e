#pragma once
// Multicast events. Raising is always safe (no handler is fine). A raise calls the handlers
// that were subscribed when it began: handlers added while raising run from the next raise,
// handlers removed while raising are not called again from then on.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/disposable.h"

namespace engine {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() : state_(std::make_shared<State>()) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  Subscription Subscribe(Handler handler) {
    auto entry = std::make_shared<Entry>(Entry{std::move(handler), true});
    state_->entries.push_back(entry);
    std::weak_ptr<State> weakState = state_;
    std::weak_ptr<Entry> weakEntry = entry;
    return Subscription::FromAction([weakState, weakEntry] {
      auto s = weakState.lock();
      auto e = weakEntry.lock();
      if (!s || !e) return;
      e->alive = false;
      std::erase(s->entries, e);
    });
  }

  void Invoke(Args... args) const {
    auto snapshot = state_->entries;
    for (auto& e : snapshot) {
      if (e->alive) e->handler(args...);
    }
  }
  void operator()(Args... args) const { Invoke(args...); }

  size_t HandlerCount() const { return state_->entries.size(); }
  void Clear() {
    for (auto& e : state_->entries) e->alive = false;
    state_->entries.clear();
  }

 private:
  struct Entry {
    Handler handler;
    bool alive;
  };
  struct State {
    std::vector<std::shared_ptr<Entry>> entries;
  };
  std::shared_ptr<State> state_;
};

}  // namespace engine

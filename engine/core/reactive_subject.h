#pragma once
// Subject: a stream the owner pushes values into. Observers subscribed while a value is being
// delivered receive the next one; observers disposed meanwhile receive nothing more. After
// OnCompleted nothing more is delivered, and later subscribers are told at once that it ended.
#include <memory>
#include <vector>

#include "engine/core/observable.h"

namespace engine {

template <class T>
class Subject : public ObservableOperators<Subject<T>, T> {
 public:
  Subject() : state_(std::make_shared<State>()) {}
  // Observers are dropped without being told; streams taken from it stay safe to use.
  ~Subject() {
    state_->dead = true;
    state_->entries.clear();
  }
  Subject(const Subject&) = delete;
  Subject& operator=(const Subject&) = delete;

  void OnNext(const T& value) const {
    if (state_->completed) return;
    auto snapshot = state_->entries;
    for (auto& e : snapshot) {
      if (e->alive) e->observer.Next(value);
    }
  }
  void OnCompleted() {
    if (state_->completed) return;
    state_->completed = true;
    auto snapshot = std::move(state_->entries);
    state_->entries.clear();
    for (auto& e : snapshot) {
      if (e->alive) {
        e->alive = false;
        e->observer.Completed();
      }
    }
  }
  bool HasObservers() const { return !state_->entries.empty(); }

  Subscription SubscribeObserver(Observer<T> observer) const { return Add(state_, std::move(observer)); }
  IObservable<T> AsObservable() const {
    return IObservable<T>([s = state_](Observer<T> o) { return Add(s, std::move(o)); });
  }

 private:
  struct Entry {
    Observer<T> observer;
    bool alive = true;
  };
  struct State {
    std::vector<std::shared_ptr<Entry>> entries;
    bool completed = false;
    bool dead = false;
  };

  static Subscription Add(const std::shared_ptr<State>& state, Observer<T> observer) {
    if (state->dead) return {};
    if (state->completed) {
      observer.Completed();
      return {};
    }
    auto entry = std::make_shared<Entry>(Entry{std::move(observer)});
    state->entries.push_back(entry);
    std::weak_ptr<State> weakState = state;
    std::weak_ptr<Entry> weakEntry = entry;
    return Subscription::FromAction([weakState, weakEntry] {
      auto s = weakState.lock();
      auto e = weakEntry.lock();
      if (!s || !e) return;
      e->alive = false;
      std::erase(s->entries, e);
    });
  }

  std::shared_ptr<State> state_;
};

}  // namespace engine

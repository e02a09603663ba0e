#pragma once
// ReactiveProperty: a value that tells its observers when it really changes. Subscribing
// delivers the current value first, then every change.
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/observable.h"
#include "engine/core/reactive_subject.h"

namespace engine {

template <class T>
class ReactiveProperty : public ObservableOperators<ReactiveProperty<T>, T> {
 public:
  ReactiveProperty() : ReactiveProperty(T{}) {}
  explicit ReactiveProperty(T initial) : state_(std::make_shared<State>(std::move(initial))) {}
  ReactiveProperty(const ReactiveProperty&) = delete;
  ReactiveProperty& operator=(const ReactiveProperty&) = delete;

  const T& Value() const { return state_->value; }
  // Notifies only when the new value differs from the current one.
  void SetValue(T value) {
    if (std::equal_to<T>{}(state_->value, value)) return;
    SetValueAndForceNotify(std::move(value));
  }
  void SetValueAndForceNotify(T value) {
    state_->value = std::move(value);
    T delivered = state_->value;  // an observer may set the value again while it is delivered
    state_->changed.OnNext(delivered);
  }

  Subscription SubscribeObserver(Observer<T> observer) const { return Add(state_, std::move(observer)); }
  IObservable<T> AsObservable() const {
    return IObservable<T>([s = state_](Observer<T> o) { return Add(s, std::move(o)); });
  }

 private:
  struct State {
    explicit State(T v) : value(std::move(v)) {}
    T value;
    Subject<T> changed;
  };

  // Registered before the current value goes out, so a change made by the observer while it
  // handles that value reaches it too.
  static Subscription Add(const std::shared_ptr<State>& state, Observer<T> observer) {
    auto first = observer.OnNext;
    Subscription s = state->changed.SubscribeObserver(std::move(observer));
    if (first) {
      T current = state->value;
      first(current);
    }
    return s;
  }

  std::shared_ptr<State> state_;
};

}  // namespace engine

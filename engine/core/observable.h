#pragma once
// Observable streams in the style of the reactive library the game was designed with.
//
// IObservable<T> is a cheap value that knows how to subscribe; Subscribe returns the engine's
// Subscription, which ends the stream for that observer when disposed (tie it to a component
// with AddTo). Streams run synchronously on the main thread: a value reaches every observer
// before OnNext returns. The operators below are shared by every source (Subject,
// ReactiveProperty, the collection streams), so `property.Skip(1).Subscribe(...)` works directly.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "engine/core/disposable.h"

namespace engine {

// The value of streams that only say "it happened".
struct Unit {
  friend bool operator==(Unit, Unit) { return true; }
};

template <class T>
struct Observer {
  std::function<void(const T&)> OnNext;
  std::function<void()> OnCompleted;

  void Next(const T& value) const {
    if (OnNext) OnNext(value);
  }
  void Completed() const {
    if (OnCompleted) OnCompleted();
  }
};

template <class T>
class IObservable;

template <class Derived, class T>
class ObservableOperators {
 public:
  Subscription Subscribe(std::function<void(const T&)> onNext, std::function<void()> onCompleted = {}) const {
    return Me().SubscribeObserver(Observer<T>{std::move(onNext), std::move(onCompleted)});
  }

  IObservable<T> Where(std::function<bool(const T&)> predicate) const {
    auto source = Me().AsObservable();
    return IObservable<T>([source, predicate](Observer<T> o) {
      return source.SubscribeObserver(Observer<T>{[predicate, o](const T& v) {
                                                    if (predicate(v)) o.Next(v);
                                                  },
                                                  o.OnCompleted});
    });
  }

  template <class F, class R = std::decay_t<std::invoke_result_t<F&, const T&>>>
  IObservable<R> Select(F selector) const {
    auto source = Me().AsObservable();
    return IObservable<R>([source, selector](Observer<R> o) {
      return source.SubscribeObserver(Observer<T>{[selector, o](const T& v) mutable { o.Next(selector(v)); },
                                                  o.OnCompleted});
    });
  }

  IObservable<T> Skip(int count) const {
    auto source = Me().AsObservable();
    return IObservable<T>([source, count](Observer<T> o) {
      auto left = std::make_shared<int>(count);
      return source.SubscribeObserver(Observer<T>{[left, o](const T& v) {
                                                    if (*left > 0) {
                                                      --*left;
                                                      return;
                                                    }
                                                    o.Next(v);
                                                  },
                                                  o.OnCompleted});
    });
  }

  // The first `count` values, then completes and leaves the source.
  IObservable<T> Take(int count) const {
    auto source = Me().AsObservable();
    return IObservable<T>([source, count](Observer<T> o) -> Subscription {
      if (count <= 0) {
        o.Completed();
        return {};
      }
      struct State {
        int left = 0;
        bool done = false;
        Subscription upstream;
      };
      auto st = std::make_shared<State>();
      st->left = count;
      st->upstream = source.SubscribeObserver(Observer<T>{[st, o](const T& v) {
                                                            if (st->done) return;
                                                            bool last = --st->left == 0;
                                                            if (last) st->done = true;
                                                            o.Next(v);
                                                            if (!last) return;
                                                            st->upstream.Dispose();
                                                            o.Completed();
                                                          },
                                                          [st, o] {
                                                            if (st->done) return;
                                                            st->done = true;
                                                            o.Completed();
                                                          }});
      // A source that gives its values while subscribing (a reactive property) may already be done.
      if (st->done) st->upstream.Dispose();
      return Subscription::FromAction([st] {
        st->done = true;
        st->upstream.Dispose();
      });
    });
  }
  IObservable<T> First() const { return Take(1); }

  // Drops values equal to the one before.
  IObservable<T> DistinctUntilChanged() const {
    auto source = Me().AsObservable();
    return IObservable<T>([source](Observer<T> o) {
      auto last = std::make_shared<std::optional<T>>();
      return source.SubscribeObserver(Observer<T>{[last, o](const T& v) {
                                                    if (*last && **last == v) return;
                                                    *last = v;
                                                    o.Next(v);
                                                  },
                                                  o.OnCompleted});
    });
  }

 private:
  const Derived& Me() const { return static_cast<const Derived&>(*this); }
};

template <class T>
class IObservable : public ObservableOperators<IObservable<T>, T> {
 public:
  using SubscribeFunction = std::function<Subscription(Observer<T>)>;

  IObservable() = default;  // never emits
  explicit IObservable(SubscribeFunction subscribe) : subscribe_(std::move(subscribe)) {}

  Subscription SubscribeObserver(Observer<T> observer) const {
    return subscribe_ ? subscribe_(std::move(observer)) : Subscription();
  }
  IObservable AsObservable() const { return *this; }

 private:
  SubscribeFunction subscribe_;
};

}  // namespace engine

#pragma once
// Streams driven by the frame loop: they tick in the post-update stage (after every Update),
// from the frame after the subscription on. No threads: a stream only moves while frames run.
// An observer that throws is logged and its stream ends; the frame goes on.
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/observable.h"

namespace engine {

class ReactiveFrameService final : public EngineService {
 public:
  ReactiveFrameService();
  ~ReactiveFrameService() override;

  // The service of the running engine; throws when no engine runs.
  static ReactiveFrameService& Current();

  // Calls tick once per frame from the next frame on, until the subscription is disposed or
  // tick returns false.
  Subscription EveryFrame(std::function<bool()> tick);
  size_t Count() const;

 private:
  struct Entry {
    std::function<bool()> tick;
    int64_t firstFrame;
    bool alive = true;
  };
  using Entries = std::vector<std::shared_ptr<Entry>>;
  void Run();

  std::shared_ptr<Entries> entries_ = std::make_shared<Entries>();
  Engine& engine_;
  HookId hook_;
};

struct Observable {
  // 0, 1, 2, ... once per `seconds` of game time (scaled unless ignoreTimeScale). A long frame
  // delivers every tick it covered, so the count always matches the time passed. A period of 0
  // or less ticks every frame.
  static IObservable<int64_t> Interval(double seconds, bool ignoreTimeScale = false);
  // 0, 1, 2, ... once per frame.
  static IObservable<int64_t> EveryUpdate();
};

// The getter's value at once, then every change of it, checked once per frame.
template <class F, class T = std::decay_t<std::invoke_result_t<F&>>>
IObservable<T> ObserveEveryValueChanged(F getter) {
  return IObservable<T>([getter](Observer<T> o) mutable {
    auto last = std::make_shared<T>(getter());
    o.Next(*last);
    return ReactiveFrameService::Current().EveryFrame([getter, last, o]() mutable {
      T now = getter();
      if (!(now == *last)) {
        *last = now;
        o.Next(now);
      }
      return true;
    });
  });
}

// As above, for a getter that reads `owner`: the stream completes when the owner is destroyed
// and the getter is not called again.
template <class F, class T = std::decay_t<std::invoke_result_t<F&>>>
IObservable<T> ObserveEveryValueChanged(const Object& owner, F getter) {
  std::weak_ptr<void> life = owner.LifeToken();
  return IObservable<T>([getter, life](Observer<T> o) mutable -> Subscription {
    if (life.expired()) {
      o.Completed();
      return {};
    }
    auto last = std::make_shared<T>(getter());
    o.Next(*last);
    return ReactiveFrameService::Current().EveryFrame([getter, life, last, o]() mutable {
      if (life.expired()) {
        o.Completed();
        return false;
      }
      T now = getter();
      if (!(now == *last)) {
        *last = now;
        o.Next(now);
      }
      return true;
    });
  });
}

}  // namespace engine

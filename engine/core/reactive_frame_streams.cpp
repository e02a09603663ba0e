/*
 * Runs per-frame streams from a hook on the engine's post-update stage. Each run walks a copy of
 * the entry list and calls the live ticks whose first frame has come; an entry leaves the list
 * when its tick returns false or throws, or when its subscription is disposed. The observable
 * factories build on this with counters made anew for each subscriber.
 */
#include "engine/core/reactive_frame_streams.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/engine_internals.h"
#include "engine/core/log.h"

namespace engine {

ReactiveFrameService::ReactiveFrameService() : engine_(Engine::Current()) {
  hook_ = engine_.AddHook(FrameStage::PostUpdate, [this] { Run(); });
}

// The hook's callback captures this, so it must be gone before the object is.
ReactiveFrameService::~ReactiveFrameService() { engine_.RemoveHook(hook_); }

ReactiveFrameService& ReactiveFrameService::Current() { return Engine::Current().Service<ReactiveFrameService>(); }

Subscription ReactiveFrameService::EveryFrame(std::function<bool()> tick) {
  // A subscription made during frame 10 gets firstFrame 11, so Run skips it in frame 10 even when
  // it was added before that frame's post-update stage.
  auto entry = std::make_shared<Entry>(Entry{std::move(tick), engine_.internals().time.frameCount + 1});
  entries_->push_back(entry);
  // Weak pointers let a subscription outlive the service or the entry: disposing it then does
  // nothing.
  std::weak_ptr<Entries> weakEntries = entries_;
  std::weak_ptr<Entry> weakEntry = entry;
  return Subscription::FromAction([weakEntries, weakEntry] {
    auto e = weakEntry.lock();
    if (!e) return;
    // Erasing alone is not enough, because Run may be walking a snapshot that still holds this
    // entry.
    e->alive = false;
    if (auto list = weakEntries.lock()) std::erase(*list, e);
  });
}

size_t ReactiveFrameService::Count() const { return entries_->size(); }

void ReactiveFrameService::Run() {
  const int64_t frame = engine_.internals().time.frameCount;
  auto snapshot = *entries_;  // ticks may subscribe or dispose
  for (auto& e : snapshot) {
    if (!e->alive || e->firstFrame > frame) continue;
    // Stays false when the tick throws, so a failed stream is removed just like a finished one.
    bool keep = false;
    try {
      keep = e->tick();
    } catch (const std::exception& ex) {
      Debug::LogError(std::string("A per-frame stream failed and was stopped: ") + ex.what());
    }
    if (!keep && e->alive) {
      e->alive = false;
      std::erase(*entries_, e);
    }
  }
}

IObservable<int64_t> Observable::Interval(double seconds, bool ignoreTimeScale) {
  return IObservable<int64_t>([seconds, ignoreTimeScale](Observer<int64_t> o) {
    auto elapsed = std::make_shared<double>(0);
    auto count = std::make_shared<int64_t>(0);
    // One frame may deliver several ticks; an observer that disposes stops the rest at once.
    auto stopped = std::make_shared<bool>(false);
    Subscription ticks = ReactiveFrameService::Current().EveryFrame([=] {
      const auto& t = Internals().time;
      // A period of 0 must not reach the loop below: the next due time would stay 0 and the loop
      // would not end by itself.
      if (seconds <= 0) {
        o.Next((*count)++);
        return true;
      }
      *elapsed += ignoreTimeScale ? t.unscaledDeltaTime : t.deltaTime;
      // A little slack so sums of frame times land on the tick they add up to.
      while (!*stopped && *elapsed + 1e-9 >= static_cast<double>(*count + 1) * seconds) o.Next((*count)++);
      return true;
    });
    return Subscription::FromAction([ticks, stopped]() mutable {
      *stopped = true;
      ticks.Dispose();
    });
  });
}

IObservable<int64_t> Observable::EveryUpdate() {
  return IObservable<int64_t>([](Observer<int64_t> o) {
    auto count = std::make_shared<int64_t>(0);
    return ReactiveFrameService::Current().EveryFrame([=] {
      o.Next((*count)++);
      return true;
    });
  });
}

}  // namespace engine

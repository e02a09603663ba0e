#include "engine/core/task.h"

#include "engine/core/engine.h"
#include "engine/core/engine_internals.h"
#include "engine/core/log.h"

namespace engine {

namespace detail {
void LogUnobservedTaskException(const std::exception_ptr& e) {
  try {
    std::rethrow_exception(e);
  } catch (const OperationCanceledException&) {
    // Cancellation is the normal end of work bound to a destroyed component.
  } catch (const std::exception& ex) {
    Debug::LogError(std::string("Unobserved task exception: ") + ex.what());
  } catch (...) {
    Debug::LogError("Unobserved task exception: unknown error");
  }
}

void TaskFrameList::DestroyAll() {
  for (Link* l = head_.next; l != &head_; l = l->next) *l->frameDestroyed = true;
  // A frame unlinks itself as it goes; one started while others unwind is destroyed in turn.
  while (!empty()) {
    Link* l = head_.next;
    *l->frameDestroyed = true;
    l->frame.destroy();
  }
}

void TrackTaskFrame(TaskFrameList::Link& link) noexcept {
  if (Engine* engine = Engine::TryCurrent()) engine->internals().taskFrames.Add(link);
}
}  // namespace detail

Task<void> WhenAll(std::vector<Task<void>> tasks) {
  std::exception_ptr first;
  for (auto& t : tasks) {
    try {
      co_await t;
    } catch (...) {
      if (!first) first = std::current_exception();
    }
  }
  if (first) std::rethrow_exception(first);
}

void AsyncSemaphore::Release() {
  // A stopped coroutine never takes its slot; the next live waiter does.
  while (!waiters_.empty()) {
    auto next = waiters_.front();
    waiters_.erase(waiters_.begin());
    if (!next.Alive()) continue;
    next.handle.resume();
    return;
  }
  ++count_;
}

}  // namespace engine

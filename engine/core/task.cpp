#include "engine/core/task.h"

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

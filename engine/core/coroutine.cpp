/*
 * Starts a top-level routine and later logs, at most once, the exception that ended it; the
 * promise holds that exception until then, so resuming does not throw it.
 */
#include "engine/core/coroutine.h"

#include "engine/core/log.h"

namespace engine {

void CoroutineRunner::Begin() {
  auto h = routine_.handle();
  if (h && !h.done()) h.resume();
}

void CoroutineRunner::ReportFailure() {
  auto h = routine_.handle();
  if (reported_ || !h || !h.promise().exception) return;
  reported_ = true;
  try {
    std::rethrow_exception(h.promise().exception);
  } catch (const std::exception& e) {
    Debug::LogError(std::string("Exception in coroutine: ") + e.what());
  } catch (...) {
    Debug::LogError("Exception in coroutine: unknown error");
  }
}

}  // namespace engine

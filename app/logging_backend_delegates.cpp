/*
 * Builds five callbacks that share one report helper and finish without waiting for anyone, so a
 * request that fails is not left waiting for an answer.
 */
#include "app/logging_backend_delegates.h"

#include "engine/core/log.h"

namespace golf {

BackendDelegates LoggingBackendDelegates(std::function<void(const std::string&)> show) {
  // Captured by value in each callback, so show stays usable after this function returns.
  auto report = [show](const std::string& kind, const std::string& text) {
    engine::Debug::LogWarning(kind + ": " + text);
    // The kind goes to the log only; show may be empty and is then skipped.
    if (show) show(text);
  };
  return BackendDelegates(
      [report](std::string message) -> engine::Task<bool> {
        report("Retry offered", message);
        co_return false;
      },
      [report](std::string message) -> engine::Task<void> {
        report("Message", message);
        co_return;
      },
      [report](std::optional<std::string> message) -> engine::Task<void> {
        report("Desynchronisation", message.value_or("The game is out of step with the service."));
        co_return;
      },
      [report](std::string message, std::string extendInfo) -> engine::Task<void> {
        // Message "Stopped" with info "E1" is reported as Stopped (E1), and with empty info as
        // Stopped.
        report("Fatal error", message + (extendInfo.empty() ? "" : " (" + extendInfo + ")"));
        co_return;
      },
      [report](std::string message) -> engine::Task<void> {
        report("Update required", message);
        co_return;
      });
}

}  // namespace golf

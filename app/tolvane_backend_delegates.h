#pragma once
// The game's answers to the service client's five player-facing callbacks: each shows the message
// box and then does what the situation asks for: nothing more (the caller retries), reload the
// game from its first scene, open the store page and quit, or quit.
#include <optional>
#include <string>

#include "engine/core/task.h"
#include "online/backend_delegates.h"

namespace golf {

class TolvaneBackendDelegates {
 public:
  // Exit codes of the two endings that stop the game; anything but 0, so a launcher sees them.
  static constexpr int FatalErrorExitCode = 1;
  static constexpr int UpdateRequiredExitCode = 3;

  // A fresh bundle bound to a new TolvaneBackendDelegates; callers ask for one per operation.
  static BackendDelegates GetBackendCallbacks();

  engine::Task<bool> BackendConfirm(std::string message);
  engine::Task<void> BackendMessageBox(std::string message);
  engine::Task<void> BackendDesync(std::optional<std::string> message);
  engine::Task<void> BackendFatalError(std::string message, std::string extend_info);
  engine::Task<void> BackendUpdate(std::string message);
  // Replaces every loaded scene with "Init", which signs in again; completes once it is loaded.
  static engine::Task<void> ReloadGame();

  // The store's web page of the game, for systems without a store application.
  static std::string StorePageUrl();
};

}  // namespace golf

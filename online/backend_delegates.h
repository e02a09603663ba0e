#pragma once
// The five player-facing callbacks that every game API operation receives. The service client
// never shows anything itself; retrying after a dialog is the caller's business.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/task.h"

namespace golf {

using ShowConfirmDelegate = std::function<engine::Task<bool>(std::string message)>;
using ShowMessageBoxDelegate = std::function<engine::Task<void>(std::string message)>;
using OnDesynchronizationDelegate = std::function<engine::Task<void>(std::optional<std::string> message)>;
using OnFatalErrorDelegate = std::function<engine::Task<void>(std::string message, std::string extend_info)>;
using OnUpdateMessageDelegate = std::function<engine::Task<void>(std::string message)>;

struct BackendDelegates {
  BackendDelegates(ShowConfirmDelegate _confirm, ShowMessageBoxDelegate _message, OnDesynchronizationDelegate _desync,
                   OnFatalErrorDelegate _error, OnUpdateMessageDelegate _updateMessage)
      : confirm(std::move(_confirm)),
        message(std::move(_message)),
        desync(std::move(_desync)),
        error(std::move(_error)),
        updateMessage(std::move(_updateMessage)) {}

  ShowConfirmDelegate confirm;
  ShowMessageBoxDelegate message;
  OnDesynchronizationDelegate desync;
  OnFatalErrorDelegate error;
  OnUpdateMessageDelegate updateMessage;
};

}  // namespace golf

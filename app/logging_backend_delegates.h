#pragma once
// Failure callbacks for the service client until the game's dialogs exist: each one logs what
// the dialog would say, tells the status view, and answers "do not retry".
#include <functional>
#include <string>

#include "online/backend_delegates.h"

namespace golf {

BackendDelegates LoggingBackendDelegates(std::function<void(const std::string&)> show);

}  // namespace golf

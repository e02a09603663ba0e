/*
 * Routes log lines to one replaceable logger, which writes to the engine log until another is set.
 */
#include "online/logging.h"

#include "engine/core/log.h"

namespace golf {

void LoggerDefault::Log(std::string_view message) { engine::Debug::Log(message); }
void LoggerDefault::LogWarning(std::string_view message) { engine::Debug::LogWarning(message); }
void LoggerDefault::LogError(std::string_view message) { engine::Debug::LogError(message); }

namespace {
std::shared_ptr<ILogger>& Current() {
  static std::shared_ptr<ILogger> logger = std::make_shared<LoggerDefault>();
  return logger;
}
}  // namespace

ILogger& Logging::Logger() { return *Current(); }
void Logging::SetLogger(std::shared_ptr<ILogger> logger) {
  // Logger() dereferences the pointer unchecked, so it must never be null; passing null brings the
  // default logger back.
  Current() = logger ? std::move(logger) : std::make_shared<LoggerDefault>();
}

}  // namespace golf

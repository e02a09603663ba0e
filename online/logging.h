#pragma once
// The service client's logger; every line of the client goes through Logging::Logger().
// Tokens, secret keys, passwords and password claims must never reach it.
#include <memory>
#include <string_view>

namespace golf {

class ILogger {
 public:
  virtual ~ILogger() = default;
  virtual void Log(std::string_view message) = 0;
  virtual void LogWarning(std::string_view message) = 0;
  virtual void LogError(std::string_view message) = 0;
};

// Writes to the engine log at the matching level.
class LoggerDefault : public ILogger {
 public:
  void Log(std::string_view message) override;
  void LogWarning(std::string_view message) override;
  void LogError(std::string_view message) override;
};

class Logging {
 public:
  static ILogger& Logger();
  static void SetLogger(std::shared_ptr<ILogger> logger);
};

}  // namespace golf

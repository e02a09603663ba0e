#pragma once
// The local game service started inside the game, so a development build works on a fresh machine
// with nothing else running. The settings decide: it starts only when "EmbeddedService" is true,
// so a settings file naming other endpoints reaches them.
#include <memory>
#include <string>

namespace golf::service {
class Service;
}

namespace golf {

class LocalService {
 public:
  // Starts the service with its data under dataDir when "EmbeddedService" is true, and points the
  // client's settings at it. Null when the setting is false or absent.
  // Throws std::runtime_error when the service cannot start, or when a store build is asked to.
  static std::unique_ptr<LocalService> StartIfNeeded(const std::string& dataDir);
  ~LocalService();

  int Port() const;

 private:
  LocalService() = default;
  std::unique_ptr<service::Service> service_;
};

}  // namespace golf

#pragma once
// The local game service started inside the game, so a development build works on a fresh machine
// with nothing else running. It only starts when no service address is configured.
#include <memory>
#include <string>

namespace golf::service {
class Service;
}

namespace golf {

class LocalService {
 public:
  // Starts the service with its data under dataDir when the settings name no endpoint override,
  // and points the client's settings at it. Null when another service is configured.
  // Throws std::runtime_error when the service cannot start.
  static std::unique_ptr<LocalService> StartIfNeeded(const std::string& dataDir);
  ~LocalService();

  int Port() const;

 private:
  LocalService() = default;
  std::unique_ptr<service::Service> service_;
};

}  // namespace golf

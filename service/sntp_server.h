#pragma once
// A simple network time server (SNTP, RFC 4330) on UDP that answers from the service clock.
#include <atomic>
#include <string>
#include <thread>

namespace golf::service {

class Clock;

class SntpServer {
 public:
  // Binds at once (port 0 picks a free one); throws std::runtime_error when it cannot.
  SntpServer(const Clock& clock, const std::string& address, int port);
  ~SntpServer();
  SntpServer(const SntpServer&) = delete;
  SntpServer& operator=(const SntpServer&) = delete;

  int Port() const { return port_; }
  void Start();
  void Stop();

 private:
  void Run();

  const Clock& clock_;
  int socket_ = -1;
  int wakeup_ = -1;
  int port_ = 0;
  std::thread thread_;
};

}  // namespace golf::service

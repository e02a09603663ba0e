#include "engine/net/udp_exchange.h"

#include <netdb.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace engine {

namespace {
class Socket {
 public:
  explicit Socket(int fd) : fd_(fd) {}
  ~Socket() {
    if (fd_ >= 0) close(fd_);
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error(what + ": " + std::strerror(errno)); }
}  // namespace

std::vector<uint8_t> UdpExchange(const std::string& host, int port, const std::vector<uint8_t>& request,
                                 int receiveTimeoutMs) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(port);
  if (int rc = getaddrinfo(host.c_str(), service.c_str(), &hints, &found); rc != 0 || !found) {
    throw std::runtime_error("Cannot resolve " + host + ": " + gai_strerror(rc));
  }
  std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> addresses(found, freeaddrinfo);

  Socket socket(::socket(found->ai_family, found->ai_socktype, found->ai_protocol));
  if (socket.fd() < 0) Fail("socket");
  timeval timeout{receiveTimeoutMs / 1000, (receiveTimeoutMs % 1000) * 1000};
  if (setsockopt(socket.fd(), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout) != 0) Fail("setsockopt");
  if (connect(socket.fd(), found->ai_addr, found->ai_addrlen) != 0) Fail("connect " + host);
  if (send(socket.fd(), request.data(), request.size(), 0) < 0) Fail("send to " + host);

  std::vector<uint8_t> reply(2048);
  ssize_t received = recv(socket.fd(), reply.data(), reply.size(), 0);
  if (received < 0) {
    if (errno == EAGAIN || errno == EWOULDBLOCK) throw std::runtime_error("No reply from " + host + " within the time-out");
    Fail("recv from " + host);
  }
  reply.resize(static_cast<size_t>(received));
  return reply;
}

}  // namespace engine

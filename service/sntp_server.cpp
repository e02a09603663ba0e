/*
 * Answers SNTP requests over UDP from a background thread, with times read from the given clock.
 * The constructor opens and binds the socket, Start launches the Run loop, and Stop writes to an
 * eventfd that Run polls beside the socket, so a thread blocked without traffic still wakes and
 * can be joined. The destructor stops the thread before closing the descriptors, because Run uses
 * both.
 */
#include "service/sntp_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "engine/core/log.h"
#include "service/clock.h"

namespace golf::service {
namespace {

constexpr std::uint64_t kNtpEpochOffset = 2208988800ULL;  // 1900-01-01 to 1970-01-01 in seconds

// Writes eight big-endian bytes: 32 bits of seconds since 1900, then 32 bits of binary fraction.
// Half a second is 500000 microseconds, and (500000 << 32) / 1000000 gives 0x80000000.
void PutTimestamp(unsigned char* out, Clock::TimePoint time) {
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(time.time_since_epoch()).count();
  const std::uint64_t seconds = static_cast<std::uint64_t>(micros / 1000000) + kNtpEpochOffset;
  const std::uint64_t fraction = (static_cast<std::uint64_t>(micros % 1000000) << 32) / 1000000;
  for (int i = 0; i < 4; ++i) {
    out[i] = static_cast<unsigned char>(seconds >> (24 - 8 * i));
    out[4 + i] = static_cast<unsigned char>(fraction >> (24 - 8 * i));
  }
}

}  // namespace

SntpServer::SntpServer(const Clock& clock, const std::string& address, int port) : clock_(clock) {
  socket_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  wakeup_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<std::uint16_t>(port));
  if (socket_ < 0 || wakeup_ < 0 || ::inet_pton(AF_INET, address.c_str(), &addr.sin_addr) != 1 ||
      ::bind(socket_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    // Read errno before the close calls, which may overwrite it. The destructor does not run when
    // a constructor throws, so the descriptors are closed here.
    std::string reason = std::strerror(errno);
    if (socket_ >= 0) ::close(socket_);
    if (wakeup_ >= 0) ::close(wakeup_);
    throw std::runtime_error("cannot bind SNTP on " + address + ":" + std::to_string(port) + ": " + reason);
  }
  // Reads the bound address back, so that port 0 ends up as the port the system picked.
  socklen_t length = sizeof addr;
  ::getsockname(socket_, reinterpret_cast<sockaddr*>(&addr), &length);
  port_ = ntohs(addr.sin_port);
}

SntpServer::~SntpServer() {
  Stop();
  ::close(socket_);
  ::close(wakeup_);
}

void SntpServer::Start() {
  if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
}

void SntpServer::Stop() {
  if (!thread_.joinable()) return;
  std::uint64_t one = 1;
  ssize_t written = ::write(wakeup_, &one, sizeof one);
  (void)written;
  thread_.join();
}

void SntpServer::Run() {
  pollfd fds[2] = {{socket_, POLLIN, 0}, {wakeup_, POLLIN, 0}};
  for (;;) {
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      engine::Debug::LogError(std::string("golf-service: SNTP poll failed: ") + std::strerror(errno));
      return;
    }
    // Tested before the socket, so a stop wins over waiting packets.
    if (fds[1].revents) return;
    if (!(fds[0].revents & POLLIN)) continue;
    // Larger than 48 bytes on purpose: a longer datagram then yields n above 48 and is dropped,
    // instead of being cut to a length that looks valid.
    unsigned char packet[68];
    sockaddr_in peer{};
    socklen_t peerLength = sizeof peer;
    ssize_t n = ::recvfrom(socket_, packet, sizeof packet, 0, reinterpret_cast<sockaddr*>(&peer), &peerLength);
    const auto received = clock_.Now();
    // Only client requests (mode 3) of the plain 48-byte form get an answer.
    if (n != 48 || (packet[0] & 7) != 3) continue;
    const int version = (packet[0] >> 3) & 7;
    unsigned char reply[48] = {};
    // Echoes the client's version with mode 4 (server) and no leap warning; version 4 gives 0x24.
    reply[0] = static_cast<unsigned char>((version << 3) | 4);
    reply[1] = 1;          // stratum: a primary source as far as clients care
    reply[2] = packet[2];  // poll interval
    reply[3] = 0xEC;       // precision about 2^-20 s
    std::memcpy(reply + 12, "LOCL", 4);
    PutTimestamp(reply + 16, received);
    std::memcpy(reply + 24, packet + 40, 8);  // originate = the client's transmit time
    PutTimestamp(reply + 32, received);
    // The clock is read again, so the client can subtract the time spent here.
    PutTimestamp(reply + 40, clock_.Now());
    ::sendto(socket_, reply, sizeof reply, 0, reinterpret_cast<sockaddr*>(&peer), peerLength);
  }
}

}  // namespace golf::service

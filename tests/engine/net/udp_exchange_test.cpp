#include "engine/net/udp_exchange.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <thread>

namespace {

struct UdpSocket {
  int fd = socket(AF_INET, SOCK_DGRAM, 0);
  int port = 0;
  UdpSocket() {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
  }
  ~UdpSocket() { close(fd); }
};

TEST(UdpExchangeTest, SendsTheRequestAndReturnsTheReply) {
  UdpSocket server;
  std::thread responder([&] {
    uint8_t buffer[64];
    sockaddr_in from{};
    socklen_t len = sizeof from;
    ssize_t n = recvfrom(server.fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &len);
    for (ssize_t i = 0; i < n; ++i) buffer[i] = static_cast<uint8_t>(buffer[i] + 1);
    sendto(server.fd, buffer, static_cast<size_t>(n), 0, reinterpret_cast<sockaddr*>(&from), len);
  });
  auto reply = engine::UdpExchange("localhost", server.port, {1, 2, 3}, 3000);
  responder.join();
  EXPECT_EQ(reply, (std::vector<uint8_t>{2, 3, 4}));
}

TEST(UdpExchangeTest, FailsOnSilenceAndOnUnknownHosts) {
  UdpSocket silent;  // bound, never answers
  EXPECT_THROW(engine::UdpExchange("127.0.0.1", silent.port, {0x1B}, 20), std::runtime_error);
  EXPECT_THROW(engine::UdpExchange("no-such-host.invalid", 123, {0x1B}, 20), std::runtime_error);
}

}  // namespace

/*
 * Checks the blocking and the coroutine form of a one-request, one-reply UDP exchange against real
 * loopback sockets. A helper thread plays the server and answers with each byte raised by one, so
 * a reply cannot be mistaken for the request. Sockets that are bound but never read provide the
 * silent peer for the time-out cases.
 */
#include "engine/net/udp_exchange.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <thread>

#include "engine/core/engine.h"

namespace {

// Owns a loopback socket for its scope. Binding to port 0 lets the system choose, and port holds
// the result in host byte order.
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

// Answers one datagram with its bytes plus one.
void AnswerOnce(const UdpSocket& server) {
  uint8_t buffer[64];
  sockaddr_in from{};
  socklen_t len = sizeof from;
  ssize_t n = recvfrom(server.fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &len);
  for (ssize_t i = 0; i < n; ++i) buffer[i] = static_cast<uint8_t>(buffer[i] + 1);
  sendto(server.fd, buffer, static_cast<size_t>(n), 0, reinterpret_cast<sockaddr*>(&from), len);
}

TEST(UdpExchangeTest, SendsTheRequestAndReturnsTheReply) {
  UdpSocket server;
  // The blocking call needs a peer on another thread. The socket is already bound, so a datagram
  // that arrives before recvfrom starts is queued, not lost.
  std::thread responder([&] { AnswerOnce(server); });
  auto reply = engine::UdpExchange("localhost", server.port, {1, 2, 3}, 3000);
  responder.join();
  EXPECT_EQ(reply, (std::vector<uint8_t>{2, 3, 4}));
}

// The id is taken after co_await, so it names the thread that resumed the coroutine. reply is held
// by reference and must outlive the task.
engine::Task<std::thread::id> ThreadThatReadsTheReply(int port, std::vector<uint8_t>& reply) {
  std::vector<uint8_t> request = {1, 2, 3};
  reply = co_await engine::UdpExchangeAsync("localhost", port, std::move(request), 3000);
  co_return std::this_thread::get_id();
}

TEST(UdpExchangeTest, AsyncExchangeEndsOnTheFrameLoop) {
  engine::HeadlessRunner runner;
  UdpSocket server;
  std::thread responder([&] { AnswerOnce(server); });
  std::vector<uint8_t> reply;
  auto reader = ThreadThatReadsTheReply(server.port, reply);
  EXPECT_FALSE(reader.IsCompleted());  // never within the call, even when the reply is quick
  ASSERT_TRUE(runner.RunUntil([&] { return reader.IsCompleted(); }, 1000000));
  responder.join();
  // The coroutine must resume on the thread that runs the frames, not on one that waited for the
  // network.
  EXPECT_EQ(reader.Result(), std::this_thread::get_id());
  EXPECT_EQ(reply, (std::vector<uint8_t>{2, 3, 4}));

  UdpSocket silent;
  auto timedOut = engine::UdpExchangeAsync("127.0.0.1", silent.port, {0x1B}, 20);
  ASSERT_TRUE(runner.RunUntil([&] { return timedOut.IsCompleted(); }, 1000000));
  EXPECT_THROW(timedOut.Result(), std::runtime_error);
}

TEST(UdpExchangeTest, FailsOnSilenceAndOnUnknownHosts) {
  UdpSocket silent;  // bound, never answers
  EXPECT_THROW(engine::UdpExchange("127.0.0.1", silent.port, {0x1B}, 20), std::runtime_error);
  // The .invalid top-level domain is reserved and never resolves, so this fails at name lookup.
  EXPECT_THROW(engine::UdpExchange("no-such-host.invalid", 123, {0x1B}, 20), std::runtime_error);
}

}  // namespace

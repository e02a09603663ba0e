// A service that never serves, fails half-way through opening, or has stopped leaves no listener
// behind.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "tests/service/service_fixture.h"

namespace golf::service::test {
namespace {

// A bound UDP or TCP socket on a free loopback port; its port.
int BindLoopback(int fd) {
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  ::inet_pton(AF_INET, "127.0.0.1", &addr.sin_addr);
  EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  socklen_t length = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length);
  return ntohs(addr.sin_port);
}

// errno of a TCP connect to the loopback port, or 0 when something accepted it.
int ConnectError(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  ::inet_pton(AF_INET, "127.0.0.1", &addr.sin_addr);
  int error = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 ? 0 : errno;
  ::close(fd);
  return error;
}

class ServiceLifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/golf-service-lifecycle-XXXXXX";
    dir_ = ::mkdtemp(pattern);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_F(ServiceLifecycleTest, ListenerIsClosedWhenTheServiceNeverStarts) {
  ServiceOptions options;
  options.dataDir = dir_;
  options.sntpPort = -1;
  int port = 0;
  {
    Service service(options);
    port = service.Port();
  }
  EXPECT_EQ(ConnectError(port), ECONNREFUSED);

  // The SNTP port is taken, so opening fails after the TLS port was bound.
  int udp = ::socket(AF_INET, SOCK_DGRAM, 0);
  options.sntpPort = BindLoopback(udp);
  int probe = ::socket(AF_INET, SOCK_STREAM, 0);
  options.port = BindLoopback(probe);
  ::close(probe);
  EXPECT_THROW(Service failed(options), std::runtime_error);
  ::close(udp);
  EXPECT_EQ(ConnectError(options.port), ECONNREFUSED);
}

// A stopped service refuses new connections at once, before it is destroyed: a client must not
// wait out its time-out in the kernel's queue of a socket nobody accepts from.
TEST_F(ServiceLifecycleTest, AStoppedServiceRefusesConnectionsAtOnce) {
  ServiceOptions options;
  options.dataDir = dir_;
  options.sntpPort = -1;
  Service service(options);
  service.Start();
  const int port = service.Port();
  ASSERT_EQ(ConnectError(port), 0);
  service.Stop();
  EXPECT_EQ(ConnectError(port), ECONNREFUSED);
}

}  // namespace
}  // namespace golf::service::test

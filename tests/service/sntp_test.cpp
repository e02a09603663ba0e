// SNTP answers carry the service clock in the transmit time stamp.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "tests/service/service_fixture.h"

namespace golf::service::test {
namespace {

class SntpTest : public ServiceTest {};

TEST_P(SntpTest, TransmitTimeIsTheServiceClock) {
  Clock().Set(std::chrono::system_clock::time_point(std::chrono::milliseconds(1700000123500LL)));
  int sock = ::socket(AF_INET, SOCK_DGRAM, 0);
  ASSERT_GE(sock, 0);
  timeval timeout{5, 0};
  ::setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(GetService().SntpPort()));
  ::inet_pton(AF_INET, "127.0.0.1", &addr.sin_addr);
  ASSERT_EQ(::connect(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  unsigned char packet[48] = {0x1B};
  packet[40] = 0xAB;  // the client's transmit time comes back as the originate time
  ASSERT_EQ(::send(sock, packet, sizeof packet, 0), 48);
  unsigned char reply[48] = {};
  ASSERT_EQ(::recv(sock, reply, sizeof reply, 0), 48);
  // A packet that is not a client request gets no answer; the server keeps serving.
  unsigned char bogus[10] = {};
  ::send(sock, bogus, sizeof bogus, 0);
  ASSERT_EQ(::send(sock, packet, sizeof packet, 0), 48);
  unsigned char second[48] = {};
  ASSERT_EQ(::recv(sock, second, sizeof second, 0), 48);
  ::close(sock);

  EXPECT_EQ(reply[0] & 7, 4);         // server mode
  EXPECT_EQ((reply[0] >> 3) & 7, 3);  // the client's version
  EXPECT_EQ(reply[24], 0xAB);
  auto be32 = [](const unsigned char* p) {
    return (uint64_t{p[0]} << 24) | (uint64_t{p[1]} << 16) | (uint64_t{p[2]} << 8) | uint64_t{p[3]};
  };
  const uint64_t seconds = be32(reply + 40), fraction = be32(reply + 44);
  EXPECT_EQ(seconds, 1700000123ULL + 2208988800ULL);
  EXPECT_EQ(fraction, 1ULL << 31);  // exactly half a second
}

GOLF_ON_EVERY_STORE(SntpTest);

}  // namespace
}  // namespace golf::service::test

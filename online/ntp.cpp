#include "online/ntp.h"

#include <bit>
#include <cstring>
#include <stdexcept>

#include "engine/core/settings.h"
#include "engine/net/udp_exchange.h"

namespace golf {

namespace {
// Seconds from 1900-01-01 (the protocol's epoch) to 1970-01-01.
constexpr int64_t SecondsFrom1900To1970 = 2208988800LL;
}

uint32_t NTP::SwapEndianness(uint32_t x) {
  return ((x & 0x000000ffu) << 24) | ((x & 0x0000ff00u) << 8) | ((x & 0x00ff0000u) >> 8) | ((x & 0xff000000u) >> 24);
}

UtcTime NTP::ReadTransmitTime(const std::vector<uint8_t>& reply) {
  if (reply.size() < 48) throw std::runtime_error("Network time reply too short");
  // The client checks of the simple network time protocol: only a synchronised server's answer
  // with a transmit time may set the signing clock.
  const int leap = reply[0] >> 6, mode = reply[0] & 7, stratum = reply[1];
  if (mode != 4 && mode != 5) throw std::runtime_error("Network time reply is not a server's answer");
  if (leap == 3 || stratum == 0) throw std::runtime_error("Network time server is not synchronised");
  uint32_t seconds = 0, fraction = 0;
  std::memcpy(&seconds, reply.data() + 40, 4);
  std::memcpy(&fraction, reply.data() + 44, 4);
  if constexpr (std::endian::native == std::endian::little) {  // the wire is big-endian
    seconds = SwapEndianness(seconds);
    fraction = SwapEndianness(fraction);
  }
  if (seconds == 0 && fraction == 0) throw std::runtime_error("Network time reply has no transmit time");
  int64_t ms = static_cast<int64_t>(seconds) * 1000 + static_cast<int64_t>((static_cast<uint64_t>(fraction) * 1000) >> 32);
  return UtcTime(std::chrono::milliseconds(ms - SecondsFrom1900To1970 * 1000));
}

engine::Task<UtcTime> NTP::GetNetworkTime() {
  std::vector<uint8_t> request(48, 0);
  request[0] = 0x1B;  // leap indicator 0, version 3, mode 3 (client)
  const std::string host = engine::Settings::GetString("NtpServerHost");
  const int port = static_cast<int>(engine::Settings::GetInt("NtpServerPort", 123));
  co_return ReadTransmitTime(co_await engine::UdpExchangeAsync(host, port, std::move(request), 3000));
}

}  // namespace golf

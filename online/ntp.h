#pragma once
// Simple network time query (one 48-byte exchange over UDP) for the signing clock.
#include <cstdint>
#include <vector>

#include "online/signing_date_time.h"

namespace golf {

class NTP {
 public:
  // Blocks for at most the 3 s receive time-out; host "NtpServerHost", port "NtpServerPort"
  // (123 by default). Throws on any failure.
  static UtcTime GetNetworkTime();
  static uint32_t SwapEndianness(uint32_t x);
  // The transmit time stamp of a reply, at millisecond resolution.
  static UtcTime ReadTransmitTime(const std::vector<uint8_t>& reply);
};

}  // namespace golf

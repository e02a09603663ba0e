#pragma once
// Simple network time query (one 48-byte exchange over UDP) for the signing clock.
#include <cstdint>
#include <vector>

#include "engine/core/task.h"
#include "online/signing_date_time.h"

namespace golf {

class NTP {
 public:
  // Host "NtpServerHost", port "NtpServerPort" (123 by default), at most 3 s for the reply. The
  // exchange runs off the main thread and the answer arrives on it, so frames go on meanwhile.
  // Name resolution, socket and time-out failures and replies without a server's time fail it.
  static engine::Task<UtcTime> GetNetworkTime();
  static uint32_t SwapEndianness(uint32_t x);
  // The transmit time stamp of a reply, at millisecond resolution.
  static UtcTime ReadTransmitTime(const std::vector<uint8_t>& reply);
};

}  // namespace golf

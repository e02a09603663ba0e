#pragma once
// One request/reply over UDP (the network time query), bounded by a receive time-out.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/task.h"

namespace engine {

// Resolves `host`, sends `request` to its first address and returns the first datagram that
// comes back; throws std::runtime_error on resolution, socket or time-out failure.
std::vector<uint8_t> UdpExchange(const std::string& host, int port, const std::vector<uint8_t>& request,
                                 int receiveTimeoutMs);

// The same exchange on a worker thread, so the frame loop never waits for it (name resolution
// and the time-out included). The reply or the failure completes the task on the main thread, in
// the pre-update stage of the first frame after it arrived. Needs a running engine.
Task<std::vector<uint8_t>> UdpExchangeAsync(std::string host, int port, std::vector<uint8_t> request,
                                            int receiveTimeoutMs);

}  // namespace engine

#pragma once
// One blocking request/reply over UDP (the network time query). The only blocking network call
// the game makes, so it is bounded by a receive time-out.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Resolves `host`, sends `request` to its first address and returns the first datagram that
// comes back; throws std::runtime_error on resolution, socket or time-out failure.
std::vector<uint8_t> UdpExchange(const std::string& host, int port, const std::vector<uint8_t>& request,
                                 int receiveTimeoutMs);

}  // namespace engine

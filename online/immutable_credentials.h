#pragma once
// One grant of temporary cloud credentials.
#include <cstdint>
#include <string>

namespace golf {

class ImmutableCredentials {
 public:
  // Throws "ImmutableCredentials initialize failed" when a key or the token is empty.
  ImmutableCredentials(std::string identityId, std::string accessKey, std::string secretKey, std::string token,
                       uint64_t expiration, bool authenticated);

  std::string IdentityId;
  std::string AccessKey;
  std::string SecretKey;
  std::string Token;
  uint64_t Expiration;  // seconds since 1970-01-01 UTC
  bool Authenticated;

  // A request signed with a grant may reach the service up to the signature window later than
  // its signing time says (a slow network, a device clock running slow), so a grant counts as
  // expired that long before its Expiration.
  static constexpr uint64_t ExpiryMarginSeconds = 5 * 60;

  // On the signing clock.
  bool isExpired() const;
};

}  // namespace golf

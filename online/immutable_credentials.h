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

  // Valid up to its last second, on the signing clock; no safety margin.
  bool isExpired() const;
};

}  // namespace golf

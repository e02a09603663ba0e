/*
 * Refuses an incomplete credentials grant at construction and reports a complete one as expired
 * ahead of its time.
 */
#include "online/immutable_credentials.h"

#include <stdexcept>

#include "online/signing_date_time.h"

namespace golf {

ImmutableCredentials::ImmutableCredentials(std::string identityId, std::string accessKey, std::string secretKey,
                                           std::string token, uint64_t expiration, bool authenticated)
    : IdentityId(std::move(identityId)),
      AccessKey(std::move(accessKey)),
      SecretKey(std::move(secretKey)),
      Token(std::move(token)),
      Expiration(expiration),
      Authenticated(authenticated) {
  if (AccessKey.empty() || SecretKey.empty() || Token.empty()) throw std::runtime_error("ImmutableCredentials initialize failed");
}

bool ImmutableCredentials::isExpired() const {
  const int64_t now = SigningDateTime::UnixSeconds(SigningDateTime::Get());
  // A clock before 1970 is negative and would wrap to a huge number in the cast, so it is ruled
  // out first. With Expiration 1000, the grant expires from second 700.
  return now >= 0 && static_cast<uint64_t>(now) + ExpiryMarginSeconds >= Expiration;
}

}  // namespace golf

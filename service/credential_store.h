#pragma once
// Temporary credentials the identity pool grants and the game API checks. The secret key is not
// stored: it is derived from the service's master key and the access key id, so the database alone
// reveals no secret; the session token is kept only as a SHA-256 hash.
#include <cstdint>
#include <optional>
#include <string>

namespace golf::service {

class IdentityStore;

struct IssuedCredentials {
  std::string accessKeyId;
  std::string secretKey;
  std::string sessionToken;
  std::int64_t expiration = 0;  // seconds since 1970-01-01 UTC
};

struct CredentialGrant {
  std::string identityId;
  std::string secretKey;
  std::string login;  // the user-pool login for an authenticated grant, empty for a guest
  std::int64_t expiration = 0;
};

class CredentialStore {
 public:
  CredentialStore(IdentityStore& identities, std::string masterKey, std::int64_t lifetimeSeconds);

  IssuedCredentials Issue(const std::string& identityId, const std::string& login, std::int64_t now) const;
  // The grant for an access key whose session token matches; expiry is left to the caller.
  std::optional<CredentialGrant> Find(const std::string& accessKeyId, const std::string& sessionToken) const;

 private:
  std::string SecretFor(const std::string& accessKeyId) const;

  IdentityStore& identities_;
  std::string masterKey_;
  std::int64_t lifetime_;
};

}  // namespace golf::service

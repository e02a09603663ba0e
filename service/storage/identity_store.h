#pragma once
// Identities of the identity pool and the temporary credentials granted to them. A grant keeps
// only the SHA-256 of its session token; its secret key is derived from the master key, never
// stored.
#include <cstdint>
#include <optional>
#include <string>

namespace golf::service {

struct IdentityRecord {
  std::string id;
  std::string login;  // the user-pool login bound to it, empty for a guest
};

struct GrantRecord {
  std::string accessKeyId;
  std::string identityId;
  std::string tokenHash;  // SHA-256 of the session token, raw bytes
  std::int64_t expiration = 0;
  std::string login;  // the user-pool login of an authenticated grant, empty for a guest
};

class IdentityStore {
 public:
  virtual ~IdentityStore() = default;

  virtual void AddGuest(const std::string& identityId, std::int64_t now) = 0;
  // The identity bound to the login; when there is none yet, newIdentityId becomes it. Two
  // processes asking at once get the same identity.
  virtual std::string IdentityForLogin(const std::string& login, const std::string& newIdentityId,
                                       std::int64_t now) = 0;
  virtual std::optional<IdentityRecord> Find(const std::string& identityId) = 0;
  // Removes an identity with its grants and profile; false when it did not exist.
  virtual bool Delete(const std::string& identityId) = 0;

  // Stores a grant and drops grants that expired before pruneBefore. Throws StorageError when the
  // identity does not exist (any more).
  virtual void AddGrant(const GrantRecord& grant, std::int64_t pruneBefore) = 0;
  virtual std::optional<GrantRecord> FindGrant(const std::string& accessKeyId) = 0;
};

}  // namespace golf::service

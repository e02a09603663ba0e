#pragma once
// Moderator accounts of the user pool (SRP salt and verifier, never a password) and the sign-ins
// in progress. A sign-in started on one service process may finish on another, so its challenge
// lives here, keyed by the SHA-256 of the secret block it was sent with; taking it removes it, so
// a secret block answers once.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace golf::service {

struct ModeratorRecord {
  std::string login;
  std::string saltHex;
  std::string verifierHex;
};

// What the answer to a PASSWORD_VERIFIER challenge is checked against. The server's ephemeral
// secret is not kept: it is derived again from the master key and the secret block.
struct SignInChallenge {
  std::string secretBlockHash;  // SHA-256 of the secret block, raw bytes
  std::string login;
  std::string clientPublicHex;
  std::string verifierHex;
  bool knownUser = false;
  std::int64_t issued = 0;
};

class ModeratorStore {
 public:
  virtual ~ModeratorStore() = default;

  // False when the login exists already.
  virtual bool Add(const ModeratorRecord& moderator, std::int64_t now) = 0;
  virtual std::optional<ModeratorRecord> Find(const std::string& login) = 0;

  // Drops challenges issued before expiredBefore, then stores this one unless maxPending are
  // still open; false when it was not stored.
  virtual bool AddChallenge(const SignInChallenge& challenge, std::int64_t expiredBefore, std::size_t maxPending) = 0;
  // Removes and returns the challenge of a secret block, when it was issued at or after
  // expiredBefore. Of several takers of one block, only one gets it.
  virtual std::optional<SignInChallenge> TakeChallenge(const std::string& secretBlockHash,
                                                       std::int64_t expiredBefore) = 0;
};

}  // namespace golf::service

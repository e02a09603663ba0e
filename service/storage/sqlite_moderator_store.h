#pragma once
// Moderator accounts and sign-ins in progress in the SQLite file; each change is one
// SqliteDatabase::Transaction, so its condition holds when it is written.
#include "service/storage/moderator_store.h"

namespace golf::service {

class SqliteDatabase;

class SqliteModeratorStore : public ModeratorStore {
 public:
  explicit SqliteModeratorStore(SqliteDatabase& db) : db_(db) {}
  bool Add(const ModeratorRecord& moderator, std::int64_t now) override;
  std::optional<ModeratorRecord> Find(const std::string& login) override;
  bool AddChallenge(const SignInChallenge& challenge, std::int64_t expiredBefore, std::size_t maxPending) override;
  std::optional<SignInChallenge> TakeChallenge(const std::string& secretBlockHash, std::int64_t expiredBefore) override;

 private:
  SqliteDatabase& db_;
};

}  // namespace golf::service

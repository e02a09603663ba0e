#pragma once
// Identities and their grants in the SQLite file; each change is one
// SqliteDatabase::Transaction, so its condition holds when it is written.
#include "service/storage/identity_store.h"

namespace golf::service {

class SqliteDatabase;

class SqliteIdentityStore : public IdentityStore {
 public:
  explicit SqliteIdentityStore(SqliteDatabase& db) : db_(db) {}
  void AddGuest(const std::string& identityId, std::int64_t now) override;
  std::string IdentityForLogin(const std::string& login, const std::string& newIdentityId, std::int64_t now) override;
  std::optional<IdentityRecord> Find(const std::string& identityId) override;
  bool Delete(const std::string& identityId) override;
  void AddGrant(const GrantRecord& grant, std::int64_t pruneBefore) override;
  std::optional<GrantRecord> FindGrant(const std::string& accessKeyId) override;

 private:
  SqliteDatabase& db_;
};

}  // namespace golf::service

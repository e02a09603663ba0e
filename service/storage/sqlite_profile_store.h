#pragma once
// Player profiles in the SQLite file; each change is one
// SqliteDatabase::Transaction, so its condition holds when it is written.
#include "service/storage/profile_store.h"

namespace golf::service {

class SqliteDatabase;

class SqliteProfileStore : public ProfileStore {
 public:
  explicit SqliteProfileStore(SqliteDatabase& db) : db_(db) {}
  ProfileRecord SignIn(const ProfileRecord& fresh, const DeviceFacts& facts, std::int64_t now) override;
  std::optional<ProfileRecord> FindByIdentity(const std::string& identityId) override;
  std::optional<ProfileRecord> Update(const std::string& profileId, const ProfileChange& change) override;
  bool Delete(const std::string& profileId) override;

 private:
  SqliteDatabase& db_;
};

}  // namespace golf::service

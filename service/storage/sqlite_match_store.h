#pragma once
// Open matches in the SQLite file; each change is one
// SqliteDatabase::Transaction, so its condition holds when it is written.
#include "service/storage/match_store.h"

namespace golf::service {

class SqliteDatabase;

class SqliteMatchStore : public MatchStore {
 public:
  explicit SqliteMatchStore(SqliteDatabase& db) : db_(db) {}
  std::optional<ProfileRecord> Start(const std::string& profileId, const MatchStart& match,
                                     const ProfileChange& payFee) override;
  FinishAnswer Finish(const std::string& profileId, const MatchResult& result, const ProfileChange& reward) override;

 private:
  SqliteDatabase& db_;
};

}  // namespace golf::service

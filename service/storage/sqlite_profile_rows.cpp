/*
 * Maps single rows of the profiles table to ProfileRecord and back. Each function works on the
 * SqliteDatabase it is given and opens no transaction itself, so a load, a change and a save
 * belong to whatever the caller has open.
 */
#include "service/storage/sqlite_profile_rows.h"

#include "service/storage/profile_columns.h"
#include "service/storage/sqlite_database.h"

namespace golf::service {

std::optional<ProfileRecord> LoadProfileById(SqliteDatabase& tx, const std::string& profileId) {
  auto q = tx.Prepare("SELECT * FROM profiles WHERE id = :id");
  q.Bind(":id", profileId);
  if (!q.Step()) return std::nullopt;
  return ProfileFromRow(q);
}

std::optional<ProfileRecord> LoadProfileByIdentity(SqliteDatabase& tx, const std::string& identityId) {
  auto q = tx.Prepare("SELECT * FROM profiles WHERE identity_id = :identity");
  q.Bind(":identity", identityId);
  if (!q.Step()) return std::nullopt;
  return ProfileFromRow(q);
}

void SaveProfile(SqliteDatabase& tx, const ProfileRecord& p) {
  auto q = tx.Prepare(kSaveProfileSql);
  // A column's name with a colon in front is its parameter name, so kSaveProfileSql must name its
  // parameters after these columns.
  ForEachSavedProfileColumn(p, [&q](std::string_view name, const auto& value) { q.Bind(":" + std::string(name), value); });
  q.Run();
}

std::optional<ProfileRecord> ChangeProfile(SqliteDatabase& tx, const std::string& profileId,
                                           const ProfileChange& change) {
  auto profile = LoadProfileById(tx, profileId);
  if (!profile) return std::nullopt;
  // If the change throws, the save is not reached.
  change(*profile);
  SaveProfile(tx, *profile);
  return profile;
}

}  // namespace golf::service

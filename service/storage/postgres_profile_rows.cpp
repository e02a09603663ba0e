/*
 * Loads profile rows by id or identity, and changes them by reading the whole row, editing it in
 * memory and writing it back. The functions work on the caller's connection and neither begin nor
 * commit, so a change can be combined with other statements in one transaction.
 */
#include "service/storage/postgres_profile_rows.h"

#include "service/storage/postgres_connection.h"
#include "service/storage/profile_columns.h"

namespace golf::service {
namespace {

// The queries here filter on id or identity_id, both unique in the table, so the first row is the
// only one.
std::optional<ProfileRecord> OneProfile(const PostgresResult& rows) {
  if (rows.Empty()) return std::nullopt;
  return ProfileFromRow(rows.Row(0));
}

}  // namespace

std::optional<ProfileRecord> FindProfileById(PostgresConnection& c, const std::string& profileId) {
  return OneProfile(c.Execute("SELECT * FROM profiles WHERE id = :id", PostgresParameters().Set("id", profileId)));
}

std::optional<ProfileRecord> FindProfileByIdentity(PostgresConnection& c, const std::string& identityId) {
  return OneProfile(
      c.Execute("SELECT * FROM profiles WHERE identity_id = :identity", PostgresParameters().Set("identity", identityId)));
}

std::optional<ProfileRecord> LockProfile(PostgresConnection& tx, const std::string& profileId) {
  return OneProfile(tx.Execute("SELECT * FROM profiles WHERE id = :id FOR UPDATE", PostgresParameters().Set("id", profileId)));
}

void SaveProfile(PostgresConnection& tx, const ProfileRecord& p) {
  PostgresParameters parameters;
  // Column names double as parameter names and must match the placeholders of kSaveProfileSql
  // exactly: Bind throws for one missing on either side.
  ForEachSavedProfileColumn(p, [&parameters](std::string_view name, const auto& value) { parameters.Set(std::string(name), value); });
  tx.Execute(kSaveProfileSql, parameters);
}

// The lock comes before the change so that no update is lost: with 100 coins, two simultaneous
// changes of +10 and +5 end at 115, as the second reads the row only after the first has
// committed.
std::optional<ProfileRecord> ChangeProfile(PostgresConnection& tx, const std::string& profileId, const ProfileChange& change) {
  auto profile = LockProfile(tx, profileId);
  if (!profile) return std::nullopt;
  change(*profile);
  SaveProfile(tx, *profile);
  return profile;
}

}  // namespace golf::service

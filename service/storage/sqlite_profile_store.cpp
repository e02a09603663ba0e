/*
 * Keeps player profiles, with each public call wrapped in one transaction or read. Signing in
 * inserts and then updates by identity, while lookup and update go through the row helpers the
 * stores share.
 */
#include "service/storage/sqlite_profile_store.h"

#include "service/storage/profile_columns.h"
#include "service/storage/sqlite_database.h"
#include "service/storage/sqlite_profile_rows.h"

namespace golf::service {

ProfileRecord SqliteProfileStore::SignIn(const ProfileRecord& fresh, const DeviceFacts& facts, std::int64_t now) {
  return db_.Transaction([&](SqliteDatabase& tx) {
    auto insert = tx.Prepare(kInsertProfileSql);
    ForEachNewProfileColumn(fresh, [&insert](std::string_view name, const auto& value) {
      insert.Bind(":" + std::string(name), value);
    });
    insert.Bind(":now", now).Run();
    // The match is on identity_id, not on fresh.id, so the caller must go on with the id in the
    // returned record.
    auto q = tx.Prepare(
        "UPDATE profiles SET device = :device, version = :version, hardware = :hardware, last_login = :now "
        "WHERE identity_id = :identity_id RETURNING *");
    q.Bind(":device", facts.device)
        .Bind(":version", facts.version)
        .Bind(":hardware", facts.hardware)
        .Bind(":now", now)
        .Bind(":identity_id", fresh.identityId);
    if (!q.Step()) throw StorageError("the profile of identity " + fresh.identityId + " could not be made");
    ProfileRecord stored = ProfileFromRow(q);
    // The record is read before this call, while the statement still stands on its returned row.
    q.Run();
    return stored;
  });
}

std::optional<ProfileRecord> SqliteProfileStore::FindByIdentity(const std::string& identityId) {
  return db_.Read([&](SqliteDatabase& db) { return LoadProfileByIdentity(db, identityId); });
}

std::optional<ProfileRecord> SqliteProfileStore::Update(const std::string& profileId, const ProfileChange& change) {
  return db_.Transaction([&](SqliteDatabase& tx) { return ChangeProfile(tx, profileId, change); });
}

bool SqliteProfileStore::Delete(const std::string& profileId) {
  return db_.Transaction([&](SqliteDatabase& tx) {
    // An id without a row changes nothing and gives false. The schema declares the profile's
    // matches ON DELETE CASCADE.
    return tx.Prepare("DELETE FROM profiles WHERE id = :id").Bind(":id", profileId).Run() > 0;
  });
}

}  // namespace golf::service

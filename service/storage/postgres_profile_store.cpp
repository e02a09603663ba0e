/*
 * Stores player profiles: sign-in creates or refreshes one, and the other methods find, change or
 * delete it. Lookups take a plain pooled connection, while writes run in a transaction that the
 * pool may repeat.
 */
#include "service/storage/postgres_pool.h"
#include "service/storage/postgres_profile_rows.h"
#include "service/storage/postgres_stores.h"
#include "service/storage/profile_columns.h"

namespace golf::service {

// Inserts the fresh profile, then updates the row of that identity whether it is new or was there
// before. A returning player therefore gets the stored profile with new device facts and login
// time, not the values in fresh.
ProfileRecord PostgresProfileStore::SignIn(const ProfileRecord& fresh, const DeviceFacts& facts, std::int64_t now) {
  return pool_.Transaction([&](PostgresConnection& tx) {
    // Of two first sign-ins at once, the second waits for the first's row and then keeps it.
    PostgresParameters insert;
    ForEachNewProfileColumn(fresh, [&insert](std::string_view name, const auto& value) { insert.Set(std::string(name), value); });
    // now is no part of the column walk, so it is added by hand.
    tx.Execute(kInsertProfileSql, insert.Set("now", now));
    auto rows = tx.Execute(
        "UPDATE profiles SET device = :device, version = :version, hardware = :hardware, last_login = :now "
        "WHERE identity_id = :identity_id RETURNING *",
        PostgresParameters()
            .Set("device", facts.device)
            .Set("version", facts.version)
            .Set("hardware", facts.hardware)
            .Set("now", now)
            .Set("identity_id", fresh.identityId));
    // Throwing makes the pool roll back, so nothing of the attempt remains.
    if (rows.Empty()) throw StorageError("the profile of identity " + fresh.identityId + " could not be made");
    return ProfileFromRow(rows.Row(0));
  });
}

std::optional<ProfileRecord> PostgresProfileStore::FindByIdentity(const std::string& identityId) {
  return pool_.Read([&](PostgresConnection& c) { return FindProfileByIdentity(c, identityId); });
}

// change may be called again on a newly read profile if the transaction is repeated, so it should
// alter only the record it is given.
std::optional<ProfileRecord> PostgresProfileStore::Update(const std::string& profileId, const ProfileChange& change) {
  return pool_.Transaction([&](PostgresConnection& tx) { return ChangeProfile(tx, profileId, change); });
}

// The player's matches go too, through the cascade in the schema, while the identity row stays.
// False means no such profile.
bool PostgresProfileStore::Delete(const std::string& profileId) {
  return pool_.Transaction([&](PostgresConnection& tx) {
    return tx.Execute("DELETE FROM profiles WHERE id = :id", PostgresParameters().Set("id", profileId)).Affected() > 0;
  });
}

}  // namespace golf::service

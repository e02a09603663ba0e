/*
 * Keeps identities and their temporary credentials in two PostgreSQL tables. Changes run in pool
 * transactions and lookups through the pool's Read. A grant refers to its identity by foreign key,
 * so the database itself refuses grants for an identity that has been deleted meanwhile.
 */
#include "service/storage/postgres_pool.h"
#include "service/storage/postgres_stores.h"

namespace golf::service {
namespace {

// SQLSTATE of a row whose referenced row does not exist.
const char* const kForeignKeyViolation = "23503";

}  // namespace

// The login is NULL rather than empty because ON CONFLICT(login) needs a unique index on that
// column, and such an index lets many NULLs coexist but only one empty text.
void PostgresIdentityStore::AddGuest(const std::string& identityId, std::int64_t now) {
  pool_.Transaction([&](PostgresConnection& tx) {
    tx.Execute("INSERT INTO identities(id, login, created) VALUES(:id, NULL, :created)",
               PostgresParameters().Set("id", identityId).Set("created", now));
  });
}

std::string PostgresIdentityStore::IdentityForLogin(const std::string& login, const std::string& newIdentityId,
                                                    std::int64_t now) {
  return pool_.Transaction([&](PostgresConnection& tx) {
    // A second process making the same login's identity waits for the first and then reads it.
    tx.Execute("INSERT INTO identities(id, login, created) VALUES(:id, :login, :created) ON CONFLICT(login) DO NOTHING",
               PostgresParameters().Set("id", newIdentityId).Set("login", login).Set("created", now));
    // The insert returns nothing on a conflict, so the id is read back in both cases. If the login
    // already has identity A and the caller offers B, A is returned and B is never stored.
    auto rows = tx.Execute("SELECT id FROM identities WHERE login = :login", PostgresParameters().Set("login", login));
    if (rows.Empty()) throw StorageError("the identity of login " + login + " vanished while it was made");
    return rows.Row(0).Text("id");
  });
}

std::optional<IdentityRecord> PostgresIdentityStore::Find(const std::string& identityId) {
  return pool_.Read([&](PostgresConnection& c) -> std::optional<IdentityRecord> {
    auto rows = c.Execute("SELECT id, login FROM identities WHERE id = :id", PostgresParameters().Set("id", identityId));
    if (rows.Empty()) return std::nullopt;
    return IdentityRecord{rows.Row(0).Text("id"), rows.Row(0).Text("login")};
  });
}

// Only the identity row is named here, so the rows that depend on it must be covered by the
// schema's foreign keys. The affected count tells whether the identity existed.
bool PostgresIdentityStore::Delete(const std::string& identityId) {
  return pool_.Transaction([&](PostgresConnection& tx) {
    return tx.Execute("DELETE FROM identities WHERE id = :id", PostgresParameters().Set("id", identityId)).Affected() > 0;
  });
}

void PostgresIdentityStore::AddGrant(const GrantRecord& grant, std::int64_t pruneBefore) {
  // Left empty for a guest, so that the column gets NULL instead of an empty text.
  std::optional<std::string> login;
  if (!grant.login.empty()) login = grant.login;
  try {
    pool_.Transaction([&](PostgresConnection& tx) {
      // Prunes the grants of all identities, not just this one. The comparison is strict: a grant
      // expiring exactly at pruneBefore stays.
      tx.Execute("DELETE FROM credentials WHERE expiration < :before", PostgresParameters().Set("before", pruneBefore));
      tx.Execute(
          "INSERT INTO credentials(access_key, identity_id, token_hash, expiration, login) "
          "VALUES(:access_key, :identity_id, :token_hash, :expiration, :login)",
          PostgresParameters()
              .Set("access_key", grant.accessKeyId)
              .Set("identity_id", grant.identityId)
              .SetBytes("token_hash", grant.tokenHash)
              .Set("expiration", grant.expiration)
              .Set("login", login));
    });
  } catch (const PostgresError& e) {
    // Only the missing identity gets its own message; other errors keep their type and SQLSTATE.
    // The catch sits outside Transaction, so the pool sees the original error first.
    if (e.SqlState() != kForeignKeyViolation) throw;
    throw StorageError("identity " + grant.identityId + " does not exist");
  }
}

// Returns a grant even when it has expired but is not pruned yet, so the caller must compare the
// expiration itself.
std::optional<GrantRecord> PostgresIdentityStore::FindGrant(const std::string& accessKeyId) {
  return pool_.Read([&](PostgresConnection& c) -> std::optional<GrantRecord> {
    auto rows = c.Execute(
        "SELECT access_key, identity_id, token_hash, expiration, login FROM credentials WHERE access_key = :access_key",
        PostgresParameters().Set("access_key", accessKeyId));
    if (rows.Empty()) return std::nullopt;
    const auto row = rows.Row(0);
    return GrantRecord{row.Text("access_key"), row.Text("identity_id"), row.Bytes("token_hash"), row.Int("expiration"),
                       row.Text("login")};
  });
}

}  // namespace golf::service

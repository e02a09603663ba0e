/*
 * Keeps identities and their grants as rows of the identities and credentials tables. Changes run
 * in a write transaction and lookups in a plain read. An identity or grant without a login is
 * stored with NULL and handed back with an empty string, so callers never see the difference.
 */
#include "service/storage/sqlite_database.h"
#include "service/storage/sqlite_stores.h"

namespace golf::service {

void SqliteIdentityStore::AddGuest(const std::string& identityId, std::int64_t now) {
  db_.Transaction([&](SqliteDatabase& tx) {
    // Guests all have a NULL login; SQLite's unique constraints treat NULLs as distinct, so they
    // do not conflict with each other.
    tx.Prepare("INSERT INTO identities(id, login, created) VALUES(:id, NULL, :created)")
        .Bind(":id", identityId)
        .Bind(":created", now)
        .Run();
  });
}

std::string SqliteIdentityStore::IdentityForLogin(const std::string& login, const std::string& newIdentityId,
                                                  std::int64_t now) {
  return db_.Transaction([&](SqliteDatabase& tx) {
    // A login that already has an identity keeps it, and the select below returns whichever id is
    // stored. If the login holds id A and the call offers B, nothing is inserted and A is
    // returned; for a new login B is.
    tx.Prepare("INSERT INTO identities(id, login, created) VALUES(:id, :login, :created) ON CONFLICT(login) DO NOTHING")
        .Bind(":id", newIdentityId)
        .Bind(":login", login)
        .Bind(":created", now)
        .Run();
    auto q = tx.Prepare("SELECT id FROM identities WHERE login = :login");
    q.Bind(":login", login);
    if (!q.Step()) throw StorageError("the identity of login " + login + " vanished while it was made");
    return q.Text("id");
  });
}

std::optional<IdentityRecord> SqliteIdentityStore::Find(const std::string& identityId) {
  return db_.Read([&](SqliteDatabase& db) -> std::optional<IdentityRecord> {
    auto q = db.Prepare("SELECT id, login FROM identities WHERE id = :id");
    q.Bind(":id", identityId);
    if (!q.Step()) return std::nullopt;
    return IdentityRecord{q.Text("id"), q.OptionalText("login").value_or("")};
  });
}

bool SqliteIdentityStore::Delete(const std::string& identityId) {
  return db_.Transaction([&](SqliteDatabase& tx) {
    return tx.Prepare("DELETE FROM identities WHERE id = :id").Bind(":id", identityId).Run() > 0;
  });
}

void SqliteIdentityStore::AddGrant(const GrantRecord& grant, std::int64_t pruneBefore) {
  db_.Transaction([&](SqliteDatabase& tx) {
    // Strictly older grants go: with pruneBefore 1000, an expiration of 999 is deleted and 1000
    // stays. If the insert below fails, the rollback brings the deleted rows back.
    tx.Prepare("DELETE FROM credentials WHERE expiration < :before").Bind(":before", pruneBefore).Run();
    std::optional<std::string> login;
    // Leaves the optional unset for an empty login, which binds NULL.
    if (!grant.login.empty()) login = grant.login;
    tx.Prepare(
          "INSERT INTO credentials(access_key, identity_id, token_hash, expiration, login) "
          "VALUES(:access_key, :identity_id, :token_hash, :expiration, :login)")
        .Bind(":access_key", grant.accessKeyId)
        .Bind(":identity_id", grant.identityId)
        .BindBlob(":token_hash", grant.tokenHash)
        .Bind(":expiration", grant.expiration)
        .Bind(":login", login)
        .Run();
  });
}

std::optional<GrantRecord> SqliteIdentityStore::FindGrant(const std::string& accessKeyId) {
  return db_.Read([&](SqliteDatabase& db) -> std::optional<GrantRecord> {
    auto q = db.Prepare(
        "SELECT access_key, identity_id, token_hash, expiration, login FROM credentials WHERE access_key = :access_key");
    q.Bind(":access_key", accessKeyId);
    if (!q.Step()) return std::nullopt;
    // The expiration is returned without being compared to the time, so an expired grant is still
    // found until AddGrant prunes it.
    return GrantRecord{q.Text("access_key"), q.Text("identity_id"), q.Blob("token_hash"), q.Int("expiration"),
                       q.OptionalText("login").value_or("")};
  });
}

}  // namespace golf::service

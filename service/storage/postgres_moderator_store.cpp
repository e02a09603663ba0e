/*
 * Keeps moderator accounts in users and their unfinished sign-ins in sign_in_challenges.
 * AddChallenge stores a challenge under the hash of its secret block, and TakeChallenge removes it
 * again, so one challenge serves at most one answer. Both get the expiry cut-off from the caller.
 * The writes run in pool transactions that may be repeated after a conflict, so their work touches
 * nothing but the database.
 */
#include "service/storage/postgres_pool.h"
#include "service/storage/postgres_stores.h"

namespace golf::service {

// A login that is already present keeps its stored salt and verifier: the insert then affects 0
// rows and the answer is false, not an error.
bool PostgresModeratorStore::Add(const ModeratorRecord& moderator, std::int64_t now) {
  return pool_.Transaction([&](PostgresConnection& tx) {
    return tx.Execute(
                 "INSERT INTO users(login, salt, verifier, created) VALUES(:login, :salt, :verifier, :created) "
                 "ON CONFLICT(login) DO NOTHING",
                 PostgresParameters()
                     .Set("login", moderator.login)
                     .Set("salt", moderator.saltHex)
                     .Set("verifier", moderator.verifierHex)
                     .Set("created", now))
               .Affected() > 0;
  });
}

std::optional<ModeratorRecord> PostgresModeratorStore::Find(const std::string& login) {
  return pool_.Read([&](PostgresConnection& c) -> std::optional<ModeratorRecord> {
    auto rows = c.Execute("SELECT login, salt, verifier FROM users WHERE login = :login",
                          PostgresParameters().Set("login", login));
    // login is the primary key, so there is one row or none.
    if (rows.Empty()) return std::nullopt;
    const auto row = rows.Row(0);
    return ModeratorRecord{row.Text("login"), row.Text("salt"), row.Text("verifier")};
  });
}

bool PostgresModeratorStore::AddChallenge(const SignInChallenge& c, std::int64_t expiredBefore, std::size_t maxPending) {
  return pool_.Transaction([&](PostgresConnection& tx) {
    // Expired challenges go first, so that they take up no room in the count below.
    tx.Execute("DELETE FROM sign_in_challenges WHERE issued < :before", PostgresParameters().Set("before", expiredBefore));
    // A limit against floods, not an exact count: sign-ins arriving at the same moment may each
    // see room for one more.
    const auto pending = tx.Execute("SELECT count(*) AS pending FROM sign_in_challenges").Row(0).Int("pending");
    // With maxPending 100, a count of 99 still lets this one in and 100 refuses it. Returning
    // false commits the transaction, so the clean-up above is kept even then.
    if (pending >= static_cast<std::int64_t>(maxPending)) return false;
    tx.Execute(
        "INSERT INTO sign_in_challenges(secret_block_hash, login, client_public, verifier, known_user, issued) "
        "VALUES(:hash, :login, :client_public, :verifier, :known_user, :issued)",
        PostgresParameters()
            .SetBytes("hash", c.secretBlockHash)
            .Set("login", c.login)
            .Set("client_public", c.clientPublicHex)
            .Set("verifier", c.verifierHex)
            .Set("known_user", c.knownUser)
            .Set("issued", c.issued));
    return true;
  });
}

std::optional<SignInChallenge> PostgresModeratorStore::TakeChallenge(const std::string& secretBlockHash,
                                                                     std::int64_t expiredBefore) {
  return pool_.Transaction([&](PostgresConnection& tx) -> std::optional<SignInChallenge> {
    // Of several takers of one block, the first deletes the row and the others find none.
    auto rows = tx.Execute("DELETE FROM sign_in_challenges WHERE secret_block_hash = :hash RETURNING *",
                           PostgresParameters().SetBytes("hash", secretBlockHash));
    if (rows.Empty()) return std::nullopt;
    const auto row = rows.Row(0);
    SignInChallenge c{row.Bytes("secret_block_hash"), row.Text("login"),       row.Text("client_public"),
                      row.Text("verifier"),           row.Bool("known_user"), row.Int("issued")};
    // An expired challenge is used up as well, because returning nothing still commits the delete.
    // One issued exactly at expiredBefore counts as valid, in line with the strict comparison in
    // AddChallenge.
    if (c.issued < expiredBefore) return std::nullopt;
    return c;
  });
}

}  // namespace golf::service

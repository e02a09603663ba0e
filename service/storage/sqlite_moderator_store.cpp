/*
 * Stores moderators' sign-in records and the pending challenges of sign-ins under way.
 * AddChallenge saves a challenge under the hash of its secret block, within a limit on how many
 * may wait, and TakeChallenge removes it as it hands it over, so each can be used once.
 */
#include "service/storage/sqlite_database.h"
#include "service/storage/sqlite_stores.h"

namespace golf::service {

bool SqliteModeratorStore::Add(const ModeratorRecord& moderator, std::int64_t now) {
  return db_.Transaction([&](SqliteDatabase& tx) {
    // An existing login keeps its salt and verifier; no row changes and the answer is false.
    return tx.Prepare(
                 "INSERT INTO users(login, salt, verifier, created) VALUES(:login, :salt, :verifier, :created) "
                 "ON CONFLICT(login) DO NOTHING")
               .Bind(":login", moderator.login)
               .Bind(":salt", moderator.saltHex)
               .Bind(":verifier", moderator.verifierHex)
               .Bind(":created", now)
               .Run() > 0;
  });
}

std::optional<ModeratorRecord> SqliteModeratorStore::Find(const std::string& login) {
  return db_.Read([&](SqliteDatabase& db) -> std::optional<ModeratorRecord> {
    auto q = db.Prepare("SELECT login, salt, verifier FROM users WHERE login = :login");
    q.Bind(":login", login);
    if (!q.Step()) return std::nullopt;
    return ModeratorRecord{q.Text("login"), q.Text("salt"), q.Text("verifier")};
  });
}

bool SqliteModeratorStore::AddChallenge(const SignInChallenge& c, std::int64_t expiredBefore, std::size_t maxPending) {
  return db_.Transaction([&](SqliteDatabase& tx) {
    // Expired challenges are deleted before counting so they take up no places. With maxPending 3
    // and three rows, one of them expired, two remain and the new one is accepted.
    tx.Prepare("DELETE FROM sign_in_challenges WHERE issued < :before").Bind(":before", expiredBefore).Run();
    auto count = tx.Prepare("SELECT COUNT(*) AS pending FROM sign_in_challenges");
    count.Step();
    // Refusing by return rather than by exception still commits, so the deletions above last.
    if (count.Int("pending") >= static_cast<std::int64_t>(maxPending)) return false;
    tx.Prepare(
          "INSERT INTO sign_in_challenges(secret_block_hash, login, client_public, verifier, known_user, issued) "
          "VALUES(:hash, :login, :client_public, :verifier, :known_user, :issued)")
        .BindBlob(":hash", c.secretBlockHash)
        .Bind(":login", c.login)
        .Bind(":client_public", c.clientPublicHex)
        .Bind(":verifier", c.verifierHex)
        .Bind(":known_user", std::int64_t{c.knownUser ? 1 : 0})
        .Bind(":issued", c.issued)
        .Run();
    return true;
  });
}

std::optional<SignInChallenge> SqliteModeratorStore::TakeChallenge(const std::string& secretBlockHash,
                                                                   std::int64_t expiredBefore) {
  return db_.Transaction([&](SqliteDatabase& tx) -> std::optional<SignInChallenge> {
    // Deleting and reading in one statement means that of two calls with the same hash only one
    // gets the row.
    auto q = tx.Prepare("DELETE FROM sign_in_challenges WHERE secret_block_hash = :hash RETURNING *");
    q.BindBlob(":hash", secretBlockHash);
    if (!q.Step()) return std::nullopt;
    // Copied out before the next step, because column values belong to the current row.
    SignInChallenge c{q.Blob("secret_block_hash"), q.Text("login"),          q.Text("client_public"),
                      q.Text("verifier"),          q.Int("known_user") != 0, q.Int("issued")};
    q.Run();
    // An expired challenge is refused but stays deleted, since this return commits. The bound is
    // strict, as in AddChallenge: with expiredBefore 500, issued 499 is refused and 500 accepted.
    if (c.issued < expiredBefore) return std::nullopt;
    return c;
  });
}

}  // namespace golf::service

/*
 * Brings a database's tables up to the version this program knows, by running the missing steps of
 * kSteps in order within one transaction. The version is the number of steps applied, kept in the
 * single row of schema_version. An advisory lock makes processes that start together migrate one
 * after another, and a database newer than the program is refused untouched.
 */
#include "service/storage/postgres_schema.h"

#include <iterator>
#include <string>

#include "service/storage/postgres_connection.h"

namespace golf::service {
namespace {

// Step i turns version i into version i + 1. Credentials keep only a hash of the session token;
// users (moderators) keep the SRP salt and verifier, never a password.
const char* const kSteps[] = {
    R"sql(
CREATE TABLE identities(
  id text PRIMARY KEY,
  login text UNIQUE,
  created bigint NOT NULL);
CREATE TABLE credentials(
  access_key text PRIMARY KEY,
  identity_id text NOT NULL REFERENCES identities(id) ON DELETE CASCADE,
  token_hash bytea NOT NULL,
  expiration bigint NOT NULL,
  login text);
CREATE INDEX credentials_expiration ON credentials(expiration);
CREATE INDEX credentials_identity ON credentials(identity_id);
CREATE TABLE users(
  login text PRIMARY KEY,
  salt text NOT NULL,
  verifier text NOT NULL,
  created bigint NOT NULL);
CREATE TABLE sign_in_challenges(
  secret_block_hash bytea PRIMARY KEY,
  login text NOT NULL,
  client_public text NOT NULL,
  verifier text NOT NULL,
  known_user boolean NOT NULL,
  issued bigint NOT NULL);
CREATE INDEX sign_in_challenges_issued ON sign_in_challenges(issued);
CREATE TABLE profiles(
  id text PRIMARY KEY,
  identity_id text NOT NULL UNIQUE REFERENCES identities(id) ON DELETE CASCADE,
  coins bigint NOT NULL,
  gems bigint NOT NULL,
  cups bigint NOT NULL,
  clubs text NOT NULL,
  selected_clubs text NOT NULL,
  current_ball text,
  current_trail text,
  current_hole_effect text,
  free_coins_next bigint NOT NULL,
  ad1 bigint NOT NULL, ad2 bigint NOT NULL, ad3 bigint NOT NULL, ad4 bigint NOT NULL,
  attribution text,
  total_games bigint NOT NULL DEFAULT 0,
  won_games bigint NOT NULL DEFAULT 0,
  device text, version text, hardware text,
  created bigint NOT NULL,
  last_login bigint NOT NULL);
CREATE TABLE matches(
  id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  profile_id text NOT NULL REFERENCES profiles(id) ON DELETE CASCADE,
  mode text NOT NULL,
  course text NOT NULL,
  fee bigint NOT NULL,
  started bigint NOT NULL,
  finished bigint,
  place bigint, time_ms bigint, reward_coins bigint, reward_cups bigint, replay text);
-- One open match per player, whatever a process does wrong.
CREATE UNIQUE INDEX matches_open ON matches(profile_id) WHERE finished IS NULL;
)sql",
};

// Adding a step raises the version by itself. Databases skip the steps they already have, so an
// edit to an existing step reaches only those that have not run it; changes for existing databases
// belong in a new step at the end.
constexpr int kVersion = static_cast<int>(std::size(kSteps));
// Any fixed number: migrations of all processes on one database take this lock in turn.
constexpr std::int64_t kMigrationLock = 0x676f6c66;  // "golf"

[[noreturn]] void RefuseNewer(int stored) {
  throw PostgresError("the database has schema version " + std::to_string(stored) + ", newer than the " +
                          std::to_string(kVersion) + " this golf-service knows; use a newer golf-service",
                      "");
}

}  // namespace

int PostgresSchema::Version() { return kVersion; }

// Gives 0 both when the table is missing and when it has no row. to_regclass yields NULL for an
// unknown table, whereas selecting from it directly would raise an error and abort the transaction
// Migrate runs this in.
int PostgresSchema::Stored(PostgresConnection& c) {
  auto table = c.Execute("SELECT to_regclass('schema_version') IS NOT NULL AS present");
  if (!table.Row(0).Bool("present")) return 0;
  auto rows = c.Execute("SELECT version FROM schema_version");
  return rows.Empty() ? 0 : static_cast<int>(rows.Row(0).Int("version"));
}

PostgresMigration PostgresSchema::Migrate(PostgresConnection& c) {
  c.Execute("BEGIN");
  try {
    // Taken before the version is read: a process that waited here then sees what the previous one
    // committed and does not run the same steps again. The lock belongs to the transaction, so
    // COMMIT or ROLLBACK releases it.
    c.Execute("SELECT pg_advisory_xact_lock(:key)", PostgresParameters().Set("key", kMigrationLock));
    const int stored = Stored(c);
    // Checked before the first change, so a newer schema and its version row stay as they are.
    if (stored > kVersion) RefuseNewer(stored);
    c.ExecuteScript("CREATE TABLE IF NOT EXISTS schema_version(version integer NOT NULL)");
    // An empty database has version 0 and starts at kSteps[0]; one already at kVersion runs no
    // step.
    for (int v = stored; v < kVersion; ++v) c.ExecuteScript(kSteps[v]);
    // Deleting before inserting leaves exactly one row, whether the table was just created or held
    // an older version.
    c.Execute("DELETE FROM schema_version");
    c.Execute("INSERT INTO schema_version(version) VALUES(:version)", PostgresParameters().Set("version", kVersion));
    // PostgreSQL can roll back table creation too, so the steps and the new version number take
    // effect together or not at all.
    c.Execute("COMMIT");
    // The versions before and after; equal numbers mean that no step was needed.
    return {stored, kVersion};
  } catch (...) {
    // Leaves the connection outside the failed transaction for its next use. On a lost connection
    // there is nothing to send, and the original error is passed on.
    if (c.IsUsable()) c.ExecuteScript("ROLLBACK");
    throw;
  }
}

}  // namespace golf::service

/*
 * Opens one SQLite connection, builds the stores on it and upgrades its schema. The file's
 * user_version counts the entries of kSchemaSteps already applied; Migrate reads it, runs the
 * remaining ones and writes the new count in one transaction. Opening a file does not migrate it,
 * so Migrate has to run before the stores are used on a new file.
 */
#include "service/storage/sqlite_storage.h"

#include <iterator>

#include "service/storage/sqlite_database.h"
#include "service/storage/sqlite_stores.h"

namespace golf::service {
namespace {

// Each step upgrades the schema from the version before it; a step keeps its text forever, so a
// file of any earlier version arrives at the same schema.
constexpr const char* kSchemaSteps[] = {
    // 1: identities with their grants (only a hash of each session token), moderator accounts (SRP
    // salt and verifier, never a password), profiles and matches.
    R"sql(
CREATE TABLE IF NOT EXISTS identities(
  id TEXT PRIMARY KEY,
  login TEXT UNIQUE,
  created INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS credentials(
  access_key TEXT PRIMARY KEY,
  identity_id TEXT NOT NULL REFERENCES identities(id) ON DELETE CASCADE,
  token_hash BLOB NOT NULL,
  expiration INTEGER NOT NULL,
  login TEXT);
CREATE INDEX IF NOT EXISTS credentials_expiration ON credentials(expiration);
CREATE TABLE IF NOT EXISTS users(
  login TEXT PRIMARY KEY,
  salt TEXT NOT NULL,
  verifier TEXT NOT NULL,
  created INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS profiles(
  id TEXT PRIMARY KEY,
  identity_id TEXT NOT NULL UNIQUE REFERENCES identities(id) ON DELETE CASCADE,
  coins INTEGER NOT NULL,
  gems INTEGER NOT NULL,
  cups INTEGER NOT NULL,
  clubs TEXT NOT NULL,
  selected_clubs TEXT NOT NULL,
  current_ball TEXT,
  current_trail TEXT,
  current_hole_effect TEXT,
  free_coins_next INTEGER NOT NULL,
  ad1 INTEGER NOT NULL, ad2 INTEGER NOT NULL, ad3 INTEGER NOT NULL, ad4 INTEGER NOT NULL,
  attribution TEXT,
  total_games INTEGER NOT NULL DEFAULT 0,
  won_games INTEGER NOT NULL DEFAULT 0,
  device TEXT, version TEXT, hardware TEXT,
  created INTEGER NOT NULL,
  last_login INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS matches(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  profile_id TEXT NOT NULL REFERENCES profiles(id) ON DELETE CASCADE,
  mode TEXT NOT NULL,
  course TEXT NOT NULL,
  fee INTEGER NOT NULL,
  started INTEGER NOT NULL,
  finished INTEGER,
  place INTEGER, time_ms INTEGER, reward_coins INTEGER, reward_cups INTEGER, replay TEXT);
CREATE INDEX IF NOT EXISTS matches_open ON matches(profile_id) WHERE finished IS NULL;
)sql",
    // 2: moderator sign-ins in progress live in the database, so one started on one service
    // process can finish on another.
    R"sql(
CREATE TABLE sign_in_challenges(
  secret_block_hash BLOB PRIMARY KEY,
  login TEXT NOT NULL,
  client_public TEXT NOT NULL,
  verifier TEXT NOT NULL,
  known_user INTEGER NOT NULL,
  issued INTEGER NOT NULL);
CREATE INDEX sign_in_challenges_issued ON sign_in_challenges(issued);
)sql",
};
// The newest version is the number of steps, so appending a step raises it; inserting or removing
// one would shift the meaning of versions already stored in files.
constexpr int kNewestVersion = static_cast<int>(std::size(kSchemaSteps));

int UserVersion(SqliteDatabase& db) {
  auto q = db.Prepare("PRAGMA user_version");
  q.Step();
  return static_cast<int>(q.Int("user_version"));
}

// Owns the connection and the stores; the references it hands out are valid only while it lives.
class SqliteStorage : public Storage {
 public:
  explicit SqliteStorage(const std::filesystem::path& file)
      : db_(file), identities_(db_), moderators_(db_), profiles_(db_), matches_(db_), rewardClaims_(db_) {}

  int Migrate() override {
    return db_.Transaction([](SqliteDatabase& tx) {
      // Read inside the transaction, so a second process migrating at the same time waits for the
      // lock, then sees the new version and runs no step.
      const int version = UserVersion(tx);
      if (version > kNewestVersion) {
        throw StorageError("the database has schema version " + std::to_string(version) + ", newer than the " +
                           std::to_string(kNewestVersion) + " this golf-service knows; use a newer golf-service");
      }
      // Entry i leads from version i to i + 1: version 0 runs both entries, version 1 only the
      // second, version 2 none.
      for (int step = version; step < kNewestVersion; ++step) tx.Execute(kSchemaSteps[step]);
      tx.Execute(("PRAGMA user_version=" + std::to_string(kNewestVersion)).c_str());
      return kNewestVersion;
    });
  }

  int SchemaVersion() override {
    return db_.Read([](SqliteDatabase& db) { return UserVersion(db); });
  }

  IdentityStore& Identities() override { return identities_; }
  ModeratorStore& Moderators() override { return moderators_; }
  ProfileStore& Profiles() override { return profiles_; }
  MatchStore& Matches() override { return matches_; }
  RewardClaimStore& RewardClaims() override { return rewardClaims_; }

 private:
  // Must stay declared before the stores: members are built in this order and destroyed in
  // reverse, so the connection exists for as long as they refer to it.
  SqliteDatabase db_;
  SqliteIdentityStore identities_;
  SqliteModeratorStore moderators_;
  SqliteProfileStore profiles_;
  SqliteMatchStore matches_;
  SqliteRewardClaimStore rewardClaims_;
};

}  // namespace

std::unique_ptr<Storage> OpenSqliteStorage(const std::filesystem::path& file) {
  return std::make_unique<SqliteStorage>(file);
}

}  // namespace golf::service

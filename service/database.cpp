#include "service/database.h"

#include <sqlite3.h>

namespace golf::service {
namespace {

// Schema version 1. Credentials keep only a hash of the session token; the user table keeps the
// SRP salt and verifier, never a password.
constexpr const char* kSchema = R"sql(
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
)sql";

}  // namespace

// The length is passed along, so sql needs no terminating zero. A failed prepare leaves stmt_
// null, so throwing here, where the destructor will not run, leaks nothing.
Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
  if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) != SQLITE_OK) {
    throw DatabaseError(std::string("SQL prepare failed: ") + sqlite3_errmsg(db));
  }
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

Statement& Statement::Bind(int index, std::int64_t value) {
  sqlite3_bind_int64(stmt_, index, value);
  return *this;
}
Statement& Statement::Bind(int index, std::string_view value) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes before returning, so a temporary such as the
  // result of dump() may be gone by the time Run executes.
  sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  return *this;
}
Statement& Statement::BindBlob(int index, std::string_view bytes) {
  sqlite3_bind_blob(stmt_, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
  return *this;
}
Statement& Statement::BindNull(int index) {
  sqlite3_bind_null(stmt_, index);
  return *this;
}
// An empty optional is stored as NULL, which stays distinct from an empty string.
Statement& Statement::Bind(int index, const std::optional<std::string>& value) {
  return value ? Bind(index, std::string_view(*value)) : BindNull(index);
}

bool Statement::Step() {
  int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  // Busy, constraint and other errors all end here, so a false result means only that the
  // statement has finished.
  throw DatabaseError(std::string("SQL step failed: ") + sqlite3_errmsg(db_));
}

void Statement::Run() {
  while (Step()) {
  }
}

std::int64_t Statement::Int(int column) const { return sqlite3_column_int64(stmt_, column); }
std::string Statement::Text(int column) const {
  const unsigned char* p = sqlite3_column_text(stmt_, column);
  // Asked after the text call, because that call may convert the value and change its byte count.
  int n = sqlite3_column_bytes(stmt_, column);
  return p ? std::string(reinterpret_cast<const char*>(p), static_cast<std::size_t>(n)) : std::string();
}
std::string Statement::Blob(int column) const {
  const void* p = sqlite3_column_blob(stmt_, column);
  int n = sqlite3_column_bytes(stmt_, column);
  return p ? std::string(static_cast<const char*>(p), static_cast<std::size_t>(n)) : std::string();
}
std::optional<std::string> Statement::OptionalText(int column) const {
  if (IsNull(column)) return std::nullopt;
  return Text(column);
}
bool Statement::IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

Database::Database(const std::filesystem::path& file) {
  if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK) {
    // SQLite usually returns a handle even when opening fails, and the message is read from it. It
    // is closed here because a throwing constructor never reaches the destructor.
    std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    throw DatabaseError("cannot open " + file.string() + ": " + message);
  }
  sqlite3_busy_timeout(db_, 5000);
  Execute("PRAGMA journal_mode=WAL");
  // FULL: an acknowledged change is on disk before the answer leaves.
  Execute("PRAGMA synchronous=FULL");
  Execute("PRAGMA foreign_keys=ON");
  Migrate();
}

// sqlite3_close refuses while statements are unfinalized, so each Statement must be destroyed
// before its Database.
Database::~Database() { sqlite3_close(db_); }

std::int64_t Database::Changes() const { return sqlite3_changes(db_); }

void Database::Execute(const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    std::string message = error ? error : "unknown error";
    sqlite3_free(error);
    throw DatabaseError(std::string("SQL failed (") + sql + "): " + message);
  }
}

void Database::RollbackQuietly() noexcept {
  // SQLite may already have rolled back (for example on a full disk); nothing more to undo then.
  sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

void Database::Migrate() {
  std::lock_guard lock(mutex_);
  // Taking the write lock at once makes two starting processes migrate one after the other. IF NOT
  // EXISTS leaves present tables as they are, so editing kSchema alone does not alter an existing
  // table.
  Execute("BEGIN IMMEDIATE");
  try {
    Execute(kSchema);
    Execute("PRAGMA user_version=1");
    Execute("COMMIT");
  } catch (...) {
    RollbackQuietly();
    throw;
  }
}

}  // namespace golf::service

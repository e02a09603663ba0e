/*
 * Wraps one SQLite connection and its prepared statements, turning failed opens, prepares, steps
 * and unknown names into StorageError. A statement is prepared, bound by name, then stepped, and
 * its columns are read while a row is current. Callers reach the connection through Transaction or
 * Read, which hold a mutex that is not recursive, so a callback must use the database it is handed
 * and not call either of them again.
 */
#include "service/storage/sqlite_database.h"

#include <sqlite3.h>

#include <algorithm>

namespace golf::service {

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : db_(db) {
  // The length is passed, so the text needs no terminator. On failure SQLite leaves the statement
  // null, so throwing here leaks nothing although the destructor will not run.
  if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) != SQLITE_OK) {
    throw StorageError(std::string("SQL prepare failed: ") + sqlite3_errmsg(db));
  }
  const int count = sqlite3_column_count(stmt_);
  for (int i = 0; i < count; ++i) columns_.emplace_back(sqlite3_column_name(stmt_, i));
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(stmt_); }

int SqliteStatement::Parameter(std::string_view name) const {
  // The name includes its colon. SQLite counts parameters from 1, which leaves 0 to mean not
  // found; the copy supplies the terminator a string_view may lack.
  const int index = sqlite3_bind_parameter_index(stmt_, std::string(name).c_str());
  if (index == 0) throw StorageError("SQL statement has no parameter " + std::string(name));
  return index;
}

int SqliteStatement::Column(std::string_view name) const {
  // Result columns count from 0: in "SELECT id, login", login gives 1. With duplicate names the
  // first one wins, so a join needs aliases.
  auto it = std::find(columns_.begin(), columns_.end(), name);
  if (it == columns_.end()) throw StorageError("SQL result has no column " + std::string(name));
  return static_cast<int>(it - columns_.begin());
}

SqliteStatement& SqliteStatement::Bind(std::string_view name, std::int64_t value) {
  sqlite3_bind_int64(stmt_, Parameter(name), value);
  return *this;
}
SqliteStatement& SqliteStatement::Bind(std::string_view name, std::string_view value) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's string may be gone before Step.
  sqlite3_bind_text(stmt_, Parameter(name), value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  return *this;
}
SqliteStatement& SqliteStatement::Bind(std::string_view name, const std::optional<std::string>& value) {
  if (value) return Bind(name, std::string_view(*value));
  sqlite3_bind_null(stmt_, Parameter(name));
  return *this;
}
SqliteStatement& SqliteStatement::BindBlob(std::string_view name, std::string_view bytes) {
  sqlite3_bind_blob(stmt_, Parameter(name), bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
  return *this;
}

bool SqliteStatement::Step() {
  int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  throw StorageError(std::string("SQL step failed: ") + sqlite3_errmsg(db_));
}

std::int64_t SqliteStatement::Run() {
  // Stepping to the end completes the statement. The count is that of the latest INSERT, UPDATE or
  // DELETE on the connection, so it means nothing after other statements.
  while (Step()) {
  }
  return sqlite3_changes(db_);
}

std::int64_t SqliteStatement::Int(std::string_view column) const { return sqlite3_column_int64(stmt_, Column(column)); }
std::string SqliteStatement::Text(std::string_view column) const {
  const int i = Column(column);
  const unsigned char* p = sqlite3_column_text(stmt_, i);
  // Asked for after the text call, which may convert the value and change its length. NULL reads
  // as an empty string; OptionalText keeps the two apart.
  int n = sqlite3_column_bytes(stmt_, i);
  return p ? std::string(reinterpret_cast<const char*>(p), static_cast<std::size_t>(n)) : std::string();
}
std::string SqliteStatement::Blob(std::string_view column) const {
  const int i = Column(column);
  const void* p = sqlite3_column_blob(stmt_, i);
  int n = sqlite3_column_bytes(stmt_, i);
  return p ? std::string(static_cast<const char*>(p), static_cast<std::size_t>(n)) : std::string();
}
std::optional<std::string> SqliteStatement::OptionalText(std::string_view column) const {
  if (IsNull(column)) return std::nullopt;
  return Text(column);
}
bool SqliteStatement::IsNull(std::string_view column) const {
  return sqlite3_column_type(stmt_, Column(column)) == SQLITE_NULL;
}

SqliteDatabase::SqliteDatabase(const std::filesystem::path& file) {
  if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK) {
    // A failed open usually still yields a handle, which owns the message and must be closed;
    // hence copy first, close second.
    std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    throw StorageError("cannot open " + file.string() + ": " + message);
  }
  sqlite3_busy_timeout(db_, 5000);
  try {
    Execute("PRAGMA journal_mode=WAL");
    // FULL: an acknowledged change is on disk before the answer leaves.
    Execute("PRAGMA synchronous=FULL");
    // SQLite keeps this setting per connection, so it is made at every open.
    Execute("PRAGMA foreign_keys=ON");
  } catch (const StorageError& e) {
    // The destructor does not run when a constructor throws, so the handle is closed here.
    sqlite3_close(db_);
    throw StorageError("cannot use " + file.string() + ": " + e.what());
  }
}

SqliteDatabase::~SqliteDatabase() { sqlite3_close(db_); }

void SqliteDatabase::Execute(const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    std::string message = error ? error : "unknown error";
    sqlite3_free(error);
    std::string head(sql, std::min<std::size_t>(std::char_traits<char>::length(sql), 60));
    throw StorageError("SQL failed (" + head + "): " + message);
  }
}

// The result is ignored so that Transaction can rethrow the exception that caused the rollback.
void SqliteDatabase::RollbackQuietly() noexcept {
  // SQLite may already have rolled back (for example on a full disk); nothing more to undo then.
  sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

}  // namespace golf::service

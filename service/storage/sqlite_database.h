#pragma once
// One SQLite connection (WAL, full sync) shared by the request threads behind a lock, with
// statements whose parameters and columns are named: ":coins" in the text is bound with
// Bind(":coins", v), and a result column is read by its name (or its AS alias). Every change runs
// in Transaction(), which takes the write lock up front (BEGIN IMMEDIATE), so a condition read
// inside it still holds when the change is written, also against other processes on the file.
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "service/storage/storage_error.h"

struct sqlite3;
struct sqlite3_stmt;

namespace golf::service {

class SqliteStatement {
 public:
  SqliteStatement(sqlite3* db, std::string_view sql);
  ~SqliteStatement();
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  // Throws StorageError when the text has no such parameter.
  SqliteStatement& Bind(std::string_view name, std::int64_t value);
  SqliteStatement& Bind(std::string_view name, std::string_view value);
  SqliteStatement& Bind(std::string_view name, const char* value) { return Bind(name, std::string_view(value)); }
  SqliteStatement& Bind(std::string_view name, const std::string& value) { return Bind(name, std::string_view(value)); }
  SqliteStatement& Bind(std::string_view name, const std::optional<std::string>& value);
  SqliteStatement& BindBlob(std::string_view name, std::string_view bytes);
  // True while a row is available.
  bool Step();
  // Runs a statement that returns no rows; the number of rows it changed.
  std::int64_t Run();

  // Throws StorageError when the result has no such column.
  std::int64_t Int(std::string_view column) const;
  std::string Text(std::string_view column) const;
  std::string Blob(std::string_view column) const;
  std::optional<std::string> OptionalText(std::string_view column) const;
  bool IsNull(std::string_view column) const;

 private:
  int Parameter(std::string_view name) const;
  int Column(std::string_view name) const;

  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
  std::vector<std::string> columns_;
};

class SqliteDatabase {
 public:
  // Opens or creates the file. Throws StorageError when it cannot.
  explicit SqliteDatabase(const std::filesystem::path& file);
  ~SqliteDatabase();
  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;

  // Runs fn(db) inside one write transaction; an exception rolls it back and is rethrown.
  template <typename F>
  auto Transaction(F&& fn) -> decltype(fn(*this)) {
    std::lock_guard lock(mutex_);
    Execute("BEGIN IMMEDIATE");
    try {
      if constexpr (std::is_void_v<decltype(fn(*this))>) {
        fn(*this);
        Execute("COMMIT");
      } else {
        auto result = fn(*this);
        Execute("COMMIT");
        return result;
      }
    } catch (...) {
      RollbackQuietly();
      throw;
    }
  }

  // Reads without a transaction (each statement sees one consistent state).
  template <typename F>
  auto Read(F&& fn) -> decltype(fn(*this)) {
    std::lock_guard lock(mutex_);
    return fn(*this);
  }

  SqliteStatement Prepare(std::string_view sql) { return SqliteStatement(db_, sql); }
  // Runs statements without parameters or results (schema text).
  void Execute(const char* sql);

 private:
  void RollbackQuietly() noexcept;

  std::mutex mutex_;
  sqlite3* db_ = nullptr;
};

}  // namespace golf::service

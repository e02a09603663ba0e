#pragma once
// The service's SQLite database (WAL, full sync): one connection shared by the request threads
// behind a lock. Every change runs in Transaction(), which takes the write lock up front (BEGIN
// IMMEDIATE), so a condition read inside it still holds when the change is written.
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

struct sqlite3;
struct sqlite3_stmt;

namespace golf::service {

class DatabaseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Statement {
 public:
  Statement(sqlite3* db, std::string_view sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Parameters are numbered from 1, in the order of the "?" in the text.
  Statement& Bind(int index, std::int64_t value);
  Statement& Bind(int index, std::string_view value);
  Statement& Bind(int index, const char* value) { return Bind(index, std::string_view(value)); }
  Statement& Bind(int index, const std::string& value) { return Bind(index, std::string_view(value)); }
  Statement& BindBlob(int index, std::string_view bytes);
  Statement& BindNull(int index);
  Statement& Bind(int index, const std::optional<std::string>& value);
  // True while a row is available.
  bool Step();
  // Runs a statement that returns no rows.
  void Run();

  std::int64_t Int(int column) const;
  std::string Text(int column) const;
  std::string Blob(int column) const;
  std::optional<std::string> OptionalText(int column) const;
  bool IsNull(int column) const;

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

class Database {
 public:
  explicit Database(const std::filesystem::path& file);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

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

  Statement Prepare(std::string_view sql) { return Statement(db_, sql); }
  std::int64_t Changes() const;

 private:
  void Execute(const char* sql);
  void RollbackQuietly() noexcept;
  void Migrate();

  std::mutex mutex_;
  sqlite3* db_ = nullptr;
};

}  // namespace golf::service

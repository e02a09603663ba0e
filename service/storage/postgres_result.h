/*
 * Owns a libpq result and hands out light row views that convert columns on demand. A row only
 * refers to its result, so the result must stay alive and in place while its rows are read.
 */
#pragma once
// The rows a PostgreSQL statement returned, read by column name.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// Declared here so that users of this header need not include libpq's own.
struct pg_result;

namespace golf::service {

class PostgresResult;

class PostgresRow {
 public:
  // Int and Bool throw on NULL, whereas Text and Bytes return an empty string.
  std::int64_t Int(std::string_view column) const;
  bool Bool(std::string_view column) const;
  std::string Text(std::string_view column) const;
  std::optional<std::string> OptionalText(std::string_view column) const;
  std::optional<std::int64_t> OptionalInt(std::string_view column) const;
  // A bytea column's bytes.
  std::string Bytes(std::string_view column) const;
  bool IsNull(std::string_view column) const;

 private:
  friend class PostgresResult;
  PostgresRow(const PostgresResult& result, int row) : result_(result), row_(row) {}
  int Column(std::string_view name) const;
  const char* Value(std::string_view column) const;

  const PostgresResult& result_;
  int row_;
};

class PostgresResult {
 public:
  explicit PostgresResult(pg_result* result);

  int Rows() const;
  bool Empty() const { return Rows() == 0; }
  PostgresRow Row(int index) const;
  // The rows an INSERT, UPDATE or DELETE touched.
  std::int64_t Affected() const;

 private:
  friend class PostgresRow;
  // Lets unique_ptr release the result through libpq, which also makes PostgresResult movable but
  // not copyable.
  struct Free {
    void operator()(pg_result* r) const;
  };
  std::unique_ptr<pg_result, Free> result_;
};

}  // namespace golf::service

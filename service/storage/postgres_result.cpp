/*
 * Reads libpq results by column name and converts their text form to C++ types. Row checks the
 * index once, and the typed getters then go through Value, which finds the column and tells NULL
 * from data. Unknown columns and malformed integers throw instead of yielding a default.
 */
#include "service/storage/postgres_result.h"

#include <libpq-fe.h>

#include <charconv>
#include <stdexcept>

namespace golf::service {

// Frees the values as well, so pointers from PostgresRow::Value end with the result.
void PostgresResult::Free::operator()(pg_result* r) const { PQclear(r); }

PostgresResult::PostgresResult(pg_result* result) : result_(result) {}

int PostgresResult::Rows() const { return PQntuples(result_.get()); }

PostgresRow PostgresResult::Row(int index) const {
  if (index < 0 || index >= Rows()) throw std::out_of_range("no row " + std::to_string(index) + " in the result");
  return PostgresRow(*this, index);
}

// libpq gives an empty string for commands without a row count; the parse then fails and n stays
// 0.
std::int64_t PostgresResult::Affected() const {
  const char* text = PQcmdTuples(result_.get());
  std::int64_t n = 0;
  std::from_chars(text, text + std::char_traits<char>::length(text), n);
  return n;
}

int PostgresRow::Column(std::string_view name) const {
  // PQfnumber folds unquoted names to lower case; the quotes make it match the name exactly.
  const int column = PQfnumber(result_.result_.get(), ("\"" + std::string(name) + "\"").c_str());
  if (column < 0) throw std::invalid_argument("the result has no column " + std::string(name));
  return column;
}

const char* PostgresRow::Value(std::string_view column) const {
  const int c = Column(column);
  // PQgetvalue returns an empty string for NULL, so only this test can tell the two apart.
  if (PQgetisnull(result_.result_.get(), row_, c)) return nullptr;
  return PQgetvalue(result_.result_.get(), row_, c);
}

bool PostgresRow::IsNull(std::string_view column) const { return Value(column) == nullptr; }

std::optional<std::int64_t> PostgresRow::OptionalInt(std::string_view column) const {
  const char* text = Value(column);
  if (!text) return std::nullopt;
  std::int64_t n = 0;
  const char* end = text + std::char_traits<char>::length(text);
  auto [stop, error] = std::from_chars(text, end, n);
  // The whole text must be one number in range: "12.5" stops at the point and is refused, and a
  // value beyond 64 bits sets error.
  if (error != std::errc() || stop != end) {
    throw std::invalid_argument("column " + std::string(column) + " is not an integer");
  }
  return n;
}

std::int64_t PostgresRow::Int(std::string_view column) const {
  auto n = OptionalInt(column);
  if (!n) throw std::invalid_argument("column " + std::string(column) + " is NULL");
  return *n;
}

bool PostgresRow::Bool(std::string_view column) const {
  const char* text = Value(column);
  if (!text) throw std::invalid_argument("column " + std::string(column) + " is NULL");
  return text[0] == 't';
}

std::optional<std::string> PostgresRow::OptionalText(std::string_view column) const {
  const char* text = Value(column);
  if (!text) return std::nullopt;
  return std::string(text, static_cast<std::size_t>(PQgetlength(result_.result_.get(), row_, Column(column))));
}

// NULL and empty text look alike here; OptionalText or IsNull tells them apart.
std::string PostgresRow::Text(std::string_view column) const { return OptionalText(column).value_or(std::string()); }

std::string PostgresRow::Bytes(std::string_view column) const {
  const char* text = Value(column);
  if (!text) return {};
  std::size_t length = 0;
  // Decodes the text form of bytea into a buffer that libpq allocates: "\x6162" becomes the two
  // bytes "ab". The buffer must go back through PQfreemem.
  unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &length);
  if (!bytes) throw std::bad_alloc();
  std::string out(reinterpret_cast<const char*>(bytes), length);
  PQfreemem(bytes);
  return out;
}

}  // namespace golf::service

/*
 * Collects named values and, in Bind, turns ":name" placeholders into numbered ones together with
 * the parallel arrays libpq expects. Each setter converts its value to text or raw bytes with a
 * type oid and hands it to Put, which refuses repeated names. Bind scans the SQL once from left to
 * right, stepping over quoted parts and line comments, and then checks that no value was left
 * over.
 */
#include "service/storage/postgres_parameters.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace golf::service {
namespace {

// Type oids of the pg_type catalogue; they are fixed across PostgreSQL versions.
constexpr unsigned int kBoolOid = 16;
constexpr unsigned int kByteaOid = 17;
constexpr unsigned int kInt8Oid = 20;
constexpr unsigned int kTextOid = 25;

// A digit cannot start a name, so the colon of an array slice such as [1:2] is copied unchanged.
// The cast matters because isalpha is undefined for negative char values.
bool IsNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

}  // namespace

// Names stay unique, so the lookup by name in Bind can stop at the first match.
PostgresParameters& PostgresParameters::Put(Value value) {
  auto same = [&](const Value& v) { return v.name == value.name; };
  if (std::any_of(values_.begin(), values_.end(), same)) {
    throw std::invalid_argument("the SQL parameter :" + value.name + " is set twice");
  }
  values_.push_back(std::move(value));
  return *this;
}

PostgresParameters& PostgresParameters::Set(std::string name, std::int64_t value) {
  return Put({std::move(name), kInt8Oid, std::to_string(value), false});
}
PostgresParameters& PostgresParameters::Set(std::string name, bool value) {
  // PostgreSQL's text form of a boolean.
  return Put({std::move(name), kBoolOid, std::string(value ? "t" : "f"), false});
}
PostgresParameters& PostgresParameters::Set(std::string name, std::string_view text) {
  return Put({std::move(name), kTextOid, std::string(text), false});
}
PostgresParameters& PostgresParameters::Set(std::string name, const std::optional<std::string>& text) {
  return Put({std::move(name), kTextOid, text, false});
}
PostgresParameters& PostgresParameters::Set(std::string name, std::optional<std::int64_t> value) {
  return Put({std::move(name), kInt8Oid, value ? std::optional(std::to_string(*value)) : std::nullopt, false});
}
// The bytes go in binary format with their length, so they need no escaping and may contain zeros.
PostgresParameters& PostgresParameters::SetBytes(std::string name, std::string_view bytes) {
  return Put({std::move(name), kByteaOid, std::string(bytes), true});
}
PostgresParameters& PostgresParameters::SetNull(std::string name) { return Put({std::move(name), 0, std::nullopt, false}); }

PostgresParameters::Bound PostgresParameters::Bind(std::string_view sql) const {
  Bound bound;
  bound.sql.reserve(sql.size());
  // The $ number given to each value; 0 means not used yet, which is free because numbering starts
  // at 1.
  std::vector<int> numberOf(values_.size(), 0);
  // Gives a name its number, adding the value to the arrays at its first use only. "a = :x AND b =
  // :y OR c = :x" becomes "a = $1 AND b = $2 OR c = $1" with two values, numbered by first
  // appearance and not by the order of the Set calls.
  auto number = [&](const std::string& name) {
    auto it = std::find_if(values_.begin(), values_.end(), [&](const Value& v) { return v.name == name; });
    if (it == values_.end()) throw std::invalid_argument("the SQL parameter :" + name + " has no value");
    const auto index = static_cast<std::size_t>(it - values_.begin());
    if (numberOf[index] == 0) {
      bound.types.push_back(it->type);
      // Points into the strings of values_, so setting another value after Bind can leave this
      // pointer dangling.
      bound.values.push_back(it->data ? it->data->c_str() : nullptr);
      bound.lengths.push_back(it->data ? static_cast<int>(it->data->size()) : 0);
      bound.formats.push_back(it->binary ? 1 : 0);
      numberOf[index] = static_cast<int>(bound.values.size());
    }
    return numberOf[index];
  };

  for (std::size_t i = 0; i < sql.size();) {
    const char c = sql[i];
    if (c == '\'' || c == '"') {
      // A quoted literal or identifier, copied as it stands (a doubled quote stays inside).
      std::size_t end = i + 1;
      while (end < sql.size()) {
        if (sql[end] != c) {
          ++end;
        } else if (end + 1 < sql.size() && sql[end + 1] == c) {
          end += 2;
        } else {
          break;
        }
      }
      // end stands on the closing quote, so one more takes it in; the limit keeps a literal that
      // never closes inside the text.
      end = std::min(end + 1, sql.size());
      bound.sql.append(sql.substr(i, end - i));
      i = end;
    } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
      // Without a newline find gives npos, which min turns into the end of the text. The newline
      // itself is copied by the next round.
      const std::size_t end = std::min(sql.find('\n', i), sql.size());
      bound.sql.append(sql.substr(i, end - i));
      i = end;
    } else if (c == ':' && i + 1 < sql.size() && sql[i + 1] == ':') {
      // Both colons are taken at once. Copied singly, the second colon of "id::text" would start a
      // placeholder named text.
      bound.sql.append("::");  // a type cast
      i += 2;
    } else if (c == ':' && i + 1 < sql.size() && IsNameStart(sql[i + 1])) {
      std::size_t end = i + 1;
      while (end < sql.size() && IsNameChar(sql[end])) ++end;
      bound.sql += "$" + std::to_string(number(std::string(sql.substr(i + 1, end - i - 1))));
      i = end;
    } else {
      bound.sql += c;
      ++i;
    }
  }
  // A value whose number is still 0 met no placeholder, which is how a misspelt or forgotten
  // column comes to light.
  for (std::size_t i = 0; i < values_.size(); ++i) {
    if (numberOf[i] == 0) throw std::invalid_argument("the SQL parameter :" + values_[i].name + " is not used");
  }
  return bound;
}

}  // namespace golf::service

#pragma once
// Values for the ":name" placeholders of one PostgreSQL statement. The text is rewritten to
// libpq's "$1, $2, ..." form and the values travel separately, so no value is ever part of SQL.
//
//   conn.Execute("UPDATE profiles SET coins = coins + :coins WHERE id = :id",
//                PostgresParameters().Set("coins", 100).Set("id", id));
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace golf::service {

class PostgresParameters {
 public:
  PostgresParameters& Set(std::string name, std::int64_t value);
  PostgresParameters& Set(std::string name, int value) { return Set(std::move(name), std::int64_t{value}); }
  PostgresParameters& Set(std::string name, bool value);
  PostgresParameters& Set(std::string name, std::string_view text);
  PostgresParameters& Set(std::string name, const char* text) { return Set(std::move(name), std::string_view(text)); }
  PostgresParameters& Set(std::string name, const std::string& text) { return Set(std::move(name), std::string_view(text)); }
  // NULL when empty.
  PostgresParameters& Set(std::string name, const std::optional<std::string>& text);
  PostgresParameters& Set(std::string name, std::optional<std::int64_t> value);
  // Binary bytes for a bytea column.
  PostgresParameters& SetBytes(std::string name, std::string_view bytes);
  PostgresParameters& SetNull(std::string name);

  // What libpq's PQexecParams takes; the pointers stay valid while both objects live.
  struct Bound {
    std::string sql;
    std::vector<unsigned int> types;  // type oids; 0 lets the server infer it
    std::vector<const char*> values;  // null for NULL
    std::vector<int> lengths;
    std::vector<int> formats;  // 0 text, 1 binary
  };
  // Rewrites the placeholders of sql. Throws std::invalid_argument for a placeholder without a
  // value or a value no placeholder uses: both are mistakes in the calling code.
  Bound Bind(std::string_view sql) const;

 private:
  struct Value {
    std::string name;
    unsigned int type = 0;
    std::optional<std::string> data;
    bool binary = false;
  };
  PostgresParameters& Put(Value value);

  std::vector<Value> values_;
};

}  // namespace golf::service

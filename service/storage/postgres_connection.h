#pragma once
// One libpq connection to a PostgreSQL database given by a "postgresql://" URL. Not for use by
// two threads at once: PostgresPool hands connections to request threads.
#include <memory>
#include <string>
#include <string_view>

#include "service/storage/postgres_parameters.h"
#include "service/storage/postgres_result.h"
#include "service/storage/storage_error.h"

struct pg_conn;

namespace golf::service {

class PostgresError : public StorageError {
 public:
  PostgresError(const std::string& message, std::string sqlState)
      : StorageError(message), sqlState_(std::move(sqlState)) {}
  // The five-character SQLSTATE, empty when the server gave none (for example a lost connection).
  const std::string& SqlState() const { return sqlState_; }
  // A serialization failure or a deadlock: the transaction did nothing and may run again.
  bool IsRetryable() const { return sqlState_ == "40001" || sqlState_ == "40P01"; }

 private:
  std::string sqlState_;
};

// The URL without its password, for messages.
std::string RedactedPostgresUrl(std::string_view url);

class PostgresConnection {
 public:
  // Throws PostgresError naming the (redacted) URL and the reason when the server cannot be
  // reached or refuses the connection. A URL without connect_timeout waits at most 10 s.
  explicit PostgresConnection(const std::string& url);
  ~PostgresConnection();
  PostgresConnection(const PostgresConnection&) = delete;
  PostgresConnection& operator=(const PostgresConnection&) = delete;

  // One statement with ":name" placeholders; throws PostgresError when it fails.
  PostgresResult Execute(std::string_view sql, const PostgresParameters& parameters = {});
  // Several statements without parameters (schema changes).
  void ExecuteScript(const std::string& sql);
  // False once the connection to the server is lost.
  bool IsUsable() const;

 private:
  PostgresResult Check(pg_result* result, std::string_view sql);

  pg_conn* conn_ = nullptr;
  std::string url_;
};

}  // namespace golf::service

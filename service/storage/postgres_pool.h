#pragma once
// Connections to one PostgreSQL database shared by the request threads, and transactions that
// run again, a bounded number of times, when the server gives one up as a deadlock (two
// transactions, perhaps of two processes, each waiting for rows the other holds) or a
// serialization failure. The work inside may therefore run more than once: it must only touch
// the database until it returns.
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "service/storage/postgres_connection.h"

namespace golf::service {

class PostgresPool {
 public:
  static constexpr int kTransactionAttempts = 10;

  // Opens one connection at once, so an unreachable server is reported at start-up.
  PostgresPool(std::string url, std::size_t maxConnections);
  ~PostgresPool();

  // One READ COMMITTED transaction: each statement sees what was committed before it, so the
  // work keeps its conditions inside its statements (UPDATE ... WHERE condition RETURNING) or
  // locks the rows it depends on first (SELECT ... FOR UPDATE).
  template <typename F>
  auto Transaction(F&& work) -> std::invoke_result_t<F&, PostgresConnection&> {
    using Result = std::invoke_result_t<F&, PostgresConnection&>;
    if constexpr (std::is_void_v<Result>) {
      RunTransaction([&](PostgresConnection& c) { work(c); });
    } else {
      std::optional<Result> result;
      RunTransaction([&](PostgresConnection& c) { result.emplace(work(c)); });
      return std::move(*result);
    }
  }

  // Statements outside a transaction, each seeing one consistent state.
  template <typename F>
  auto Read(F&& work) -> std::invoke_result_t<F&, PostgresConnection&> {
    Lease lease(*this);
    return work(lease.Connection());
  }

  const std::string& RedactedUrl() const { return redactedUrl_; }

 private:
  class Lease {
   public:
    explicit Lease(PostgresPool& pool) : pool_(pool), connection_(pool.Acquire()) {}
    ~Lease() { pool_.Release(std::move(connection_)); }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    PostgresConnection& Connection() { return *connection_; }

   private:
    PostgresPool& pool_;
    std::unique_ptr<PostgresConnection> connection_;
  };

  void RunTransaction(const std::function<void(PostgresConnection&)>& work);
  std::unique_ptr<PostgresConnection> Acquire();
  void Release(std::unique_ptr<PostgresConnection> connection);

  std::string url_;
  std::string redactedUrl_;
  std::size_t maxConnections_;
  std::mutex mutex_;
  std::condition_variable released_;
  std::vector<std::unique_ptr<PostgresConnection>> idle_;
  std::size_t open_ = 0;
};

}  // namespace golf::service

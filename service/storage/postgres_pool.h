#pragma once
// Connections to one PostgreSQL database shared by the request threads, and the one way a
// change is made: a SERIALIZABLE transaction that runs again, a bounded number of times, when
// the server reports a serialization failure or a deadlock (another process changed the same
// rows first). The work inside may therefore run more than once: it must only touch the
// database until it returns.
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

  template <typename F>
  auto Serializable(F&& work) -> std::invoke_result_t<F&, PostgresConnection&> {
    using Result = std::invoke_result_t<F&, PostgresConnection&>;
    if constexpr (std::is_void_v<Result>) {
      RunSerializable([&](PostgresConnection& c) { work(c); });
    } else {
      std::optional<Result> result;
      RunSerializable([&](PostgresConnection& c) { result.emplace(work(c)); });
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

  void RunSerializable(const std::function<void(PostgresConnection&)>& work);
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

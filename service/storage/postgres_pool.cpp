#include "service/storage/postgres_pool.h"

#include <chrono>
#include <random>
#include <thread>

namespace golf::service {

PostgresPool::PostgresPool(std::string url, std::size_t maxConnections)
    : url_(std::move(url)), redactedUrl_(RedactedPostgresUrl(url_)), maxConnections_(std::max<std::size_t>(1, maxConnections)) {
  idle_.push_back(std::make_unique<PostgresConnection>(url_));
  open_ = 1;
}

PostgresPool::~PostgresPool() = default;

std::unique_ptr<PostgresConnection> PostgresPool::Acquire() {
  {
    std::unique_lock lock(mutex_);
    released_.wait(lock, [this] { return !idle_.empty() || open_ < maxConnections_; });
    if (!idle_.empty()) {
      auto connection = std::move(idle_.back());
      idle_.pop_back();
      return connection;
    }
    ++open_;
  }
  // Connecting takes a while: the lock is not held meanwhile.
  try {
    return std::make_unique<PostgresConnection>(url_);
  } catch (...) {
    std::lock_guard lock(mutex_);
    --open_;
    released_.notify_one();
    throw;
  }
}

void PostgresPool::Release(std::unique_ptr<PostgresConnection> connection) {
  std::lock_guard lock(mutex_);
  // A connection the server dropped (a restart, for example) is replaced on a later Acquire.
  if (connection && connection->IsUsable()) idle_.push_back(std::move(connection));
  else --open_;
  released_.notify_one();
}

void PostgresPool::RunTransaction(const std::function<void(PostgresConnection&)>& work) {
  thread_local std::minstd_rand jitter(std::random_device{}());
  for (int attempt = 1;; ++attempt) {
    Lease lease(*this);
    PostgresConnection& c = lease.Connection();
    auto rollBack = [&c] {
      if (!c.IsUsable()) return;  // the server ends a transaction whose connection it lost
      try {
        c.Execute("ROLLBACK");
      } catch (const PostgresError&) {
      }
    };
    try {
      c.Execute("BEGIN ISOLATION LEVEL READ COMMITTED");
      work(c);
      c.Execute("COMMIT");
      return;
    } catch (const PostgresError& e) {
      rollBack();
      if (!e.IsRetryable() || attempt == kTransactionAttempts) throw;
    } catch (...) {
      rollBack();
      throw;
    }
    // The competing transactions finish meanwhile; a random pause keeps the retries apart.
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(100, 2000 * attempt)(jitter)));
  }
}

}  // namespace golf::service

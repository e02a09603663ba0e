#include "tests/service/test_stores.h"

#include "tests/support/postgres_server.h"

namespace golf::service::test {
namespace {

class SqliteTestDatabase : public TestDatabase {
 public:
  explicit SqliteTestDatabase(const std::filesystem::path& scratch) : file_(scratch / "test.db") {}
  std::string Url() const override { return "sqlite:" + file_.string(); }

 private:
  std::filesystem::path file_;  // removed with the scratch folder
};

// A database of its own on the test program's PostgreSQL server (started on first use).
class PostgresTestDatabase : public TestDatabase {
 public:
  PostgresTestDatabase() : url_(golf::test::PostgresServer::Shared().NewDatabase()) {}
  ~PostgresTestDatabase() override { golf::test::PostgresServer::Shared().DropDatabase(url_); }
  std::string Url() const override { return url_; }

 private:
  std::string url_;
};

}  // namespace

const std::vector<TestStore>& TestStores() {
  static const std::vector<TestStore> stores{
      {"SQLite", [](const std::filesystem::path& scratch) { return std::make_unique<SqliteTestDatabase>(scratch); }},
      {"PostgreSQL", [](const std::filesystem::path&) { return std::make_unique<PostgresTestDatabase>(); }},
  };
  return stores;
}

}  // namespace golf::service::test

/*
 * Supplies the list of stores that the suites are instantiated over, pairing each name with a
 * factory; the SQLite entry names a file in the test's scratch folder.
 */
#include "tests/service/test_stores.h"

namespace golf::service::test {
namespace {

class SqliteTestDatabase : public TestDatabase {
 public:
  explicit SqliteTestDatabase(const std::filesystem::path& scratch) : file_(scratch / "test.db") {}
  std::string Url() const override { return "sqlite:" + file_.string(); }

 private:
  std::filesystem::path file_;  // removed with the scratch folder
};

}  // namespace

const std::vector<TestStore>& TestStores() {
  // Built on the first call and kept, so the returned reference stays valid.
  static const std::vector<TestStore> stores{
      {"SQLite", [](const std::filesystem::path& scratch) { return std::make_unique<SqliteTestDatabase>(scratch); }},
  };
  return stores;
}

}  // namespace golf::service::test

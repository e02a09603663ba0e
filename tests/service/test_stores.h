#pragma once
// The stores the service suite runs against: each test of a suite instantiated with
// GOLF_ON_EVERY_STORE(Suite) runs once per store, on a fresh empty database of its own. A store is
// added with one entry in TestStores() (test_stores.cpp).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace golf::service::test {

// One test's database; dropped with this object.
class TestDatabase {
 public:
  virtual ~TestDatabase() = default;
  // The --database URL of this database.
  virtual std::string Url() const = 0;
};

struct TestStore {
  std::string name;  // the suffix of the test names: Stores/Suite.Test/<name>
  // A fresh empty database; scratch is an empty folder the test removes afterwards.
  std::function<std::unique_ptr<TestDatabase>(const std::filesystem::path& scratch)> makeDatabase;
};

const std::vector<TestStore>& TestStores();

// Test names and failure messages show a store by its name.
inline void PrintTo(const TestStore& store, std::ostream* out) { *out << store.name; }

inline std::string TestStoreName(const ::testing::TestParamInfo<TestStore>& info) { return info.param.name; }

}  // namespace golf::service::test

#define GOLF_ON_EVERY_STORE(Suite)                                                                         \
  INSTANTIATE_TEST_SUITE_P(Stores, Suite, ::testing::ValuesIn(::golf::service::test::TestStores()), \
                           ::golf::service::test::TestStoreName)

// What every store promises beyond the service's own requests: an empty database reads as version
// 0 and migrates once, a sign-in challenge is taken by one of several racing takers, expired
// challenges are dropped and pending ones are bounded.
#include <unistd.h>

#include <atomic>
#include <thread>

#include "service/storage/storage.h"
#include "tests/service/test_stores.h"

namespace golf::service::test {
namespace {

class StoreContractTest : public ::testing::TestWithParam<TestStore> {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/golf-service-store-XXXXXX";
    dir_ = ::mkdtemp(pattern);
    database_ = GetParam().makeDatabase(dir_);
  }
  void TearDown() override {
    database_.reset();
    std::filesystem::remove_all(dir_);
  }

  static SignInChallenge Challenge(const std::string& hash, std::int64_t issued) {
    return {hash, "quenby", "0a", "0b", true, issued};
  }

  std::filesystem::path dir_;
  std::unique_ptr<TestDatabase> database_;
};

TEST_P(StoreContractTest, EmptyDatabaseMigratesOnceToTheNewestVersion) {
  auto storage = OpenStorage(database_->Url());
  EXPECT_EQ(storage->SchemaVersion(), 0);
  const int newest = storage->Migrate();
  EXPECT_GE(newest, 1);  // each store numbers its own schema
  EXPECT_EQ(OpenStorage(database_->Url())->Migrate(), newest);
  EXPECT_EQ(storage->SchemaVersion(), newest);
}

TEST_P(StoreContractTest, ChallengesAreTakenOnceExpireAndAreBounded) {
  auto storage = OpenStorage(database_->Url());
  storage->Migrate();
  ModeratorStore& store = storage->Moderators();
  ASSERT_TRUE(store.AddChallenge(Challenge("block-1", 1000), 0, 3));

  constexpr int kTakers = 8;
  std::vector<std::unique_ptr<Storage>> connections;
  for (int i = 0; i < kTakers; ++i) connections.push_back(OpenStorage(database_->Url()));
  std::atomic<int> ready{0}, taken{0};
  std::vector<std::thread> takers;
  for (int i = 0; i < kTakers; ++i) {
    takers.emplace_back([&, i] {
      ready.fetch_add(1);
      while (ready.load() < kTakers) std::this_thread::yield();
      if (connections[static_cast<std::size_t>(i)]->Moderators().TakeChallenge("block-1", 0)) taken.fetch_add(1);
    });
  }
  for (auto& t : takers) t.join();
  EXPECT_EQ(taken.load(), 1);

  ASSERT_TRUE(store.AddChallenge(Challenge("old", 1000), 0, 3));
  EXPECT_FALSE(store.TakeChallenge("old", 1001)) << "issued before the cut-off";
  // Three pending fill the bound; expired ones make room again.
  for (const char* hash : {"a", "b", "c"}) ASSERT_TRUE(store.AddChallenge(Challenge(hash, 2000), 0, 3));
  EXPECT_FALSE(store.AddChallenge(Challenge("d", 2000), 0, 3));
  EXPECT_TRUE(store.AddChallenge(Challenge("d", 3000), 2500, 3));
  auto d = store.TakeChallenge("d", 2500);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->login, "quenby");
  EXPECT_EQ(d->issued, 3000);
  EXPECT_TRUE(d->knownUser);
}

GOLF_ON_EVERY_STORE(StoreContractTest);

}  // namespace
}  // namespace golf::service::test

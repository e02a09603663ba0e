// Many simultaneous requests for one reward: the service grants it exactly once.
#include <atomic>
#include <thread>

#include "tests/service/service_fixture.h"

namespace golf::service::test {
namespace {

// Races identical requests against one service and compares the number of grants with the balance
// left afterwards.
class ConcurrencyTest : public ServiceTest {
 protected:
  // Sends the document from 50 threads at once (each on its own TLS connection) and counts the
  // answers without an error.
  int GrantedOf(const TestCredentials& credentials, const std::string& document) {
    constexpr int kThreads = 50;
    std::vector<std::unique_ptr<GameClient>> clients;
    // The clients are built before the first thread starts, so their construction does not spread
    // the requests out in time.
    for (int i = 0; i < kThreads; ++i) clients.push_back(std::make_unique<GameClient>(GetService()));
    std::atomic<int> ready{0}, granted{0}, refused{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
      // The index is captured by value, since the loop goes on changing it. The rest is captured
      // by reference, which holds because the threads are joined before these locals go away.
      threads.emplace_back([&, i] {
        // A start gate: each thread reports in and then spins until the count reaches 50, so the
        // requests leave together.
        ready.fetch_add(1);
        while (ready.load() < kThreads) std::this_thread::yield();
        auto a = clients[static_cast<size_t>(i)]->GraphQl(credentials, document);
        if (a.status == 200 && a.ErrorType().empty()) granted.fetch_add(1);
        else if (a.ErrorType() == "DynamoDB:ConditionalCheckFailedException") refused.fetch_add(1);
      });
    }
    for (auto& t : threads) t.join();
    // An answer that is neither a grant nor a failed condition, such as a server error, leaves the
    // sum below 50 and fails here. ASSERT would not compile in a function that returns a value.
    EXPECT_EQ(granted + refused, kThreads);
    return granted;
  }
};

TEST_P(ConcurrencyTest, FiftyFreeCoinClaimsGrantOne) {
  TestCredentials guest = Client().Guest();
  const std::string id = Client().Login(guest);
  EXPECT_EQ(GrantedOf(guest, "mutation { profileAndRewards: profile_free_coins(ID: \"" + id + "\") { Reward { Coins } } }"), 1);
  auto profile = Client().GraphQl(guest, "mutation { Profile: profile_login(Device: \"d\", Version: \"1\") { Coins } }");
  // 1000 starting coins plus one reward of 100. A second grant would show as 1200 even if its
  // answer had reported a refusal.
  EXPECT_EQ(profile.body["data"]["Profile"]["Coins"], 1100);
}

TEST_P(ConcurrencyTest, FiftyFinishesOfOneMatchRewardOnce) {
  TestCredentials guest = Client().Guest();
  const std::string id = Client().Login(guest);
  Client().GraphQl(guest, "mutation { Profile: profile_race_start(ID: \"" + id + "\", Course: \"GreenPark\") { Coins } }");
  EXPECT_EQ(GrantedOf(guest, "mutation { profileAndRewards: profile_race_finish(ID: \"" + id +
                                 "\", Course: \"GreenPark\", Place: 1, Time: 1000) { Reward { Coins Cups } } }"),
            1);
  auto profile = Client().GraphQl(guest, "mutation { Profile: profile_login(Device: \"d\", Version: \"1\") { Coins Cups } }");
  // Cups start at 0 and first place gives 30, so a reward paid twice would show 60.
  EXPECT_EQ(profile.body["data"]["Profile"], (json{{"Coins", 1200}, {"Cups", 30}}));
}

GOLF_ON_EVERY_STORE(ConcurrencyTest);

}  // namespace
}  // namespace golf::service::test

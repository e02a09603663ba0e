// Two golf-service processes on one PostgreSQL database, each request free to reach either:
// rewards granted once, a sign-in finished on the other process, a secret block answering once
// across processes, and nothing acknowledged lost when one process is killed under load.
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "tests/service/service_deployment.h"
#include "tests/service/service_fixture.h"
#include "tests/service/test_srp_client.h"
#include "tests/support/postgres_server.h"

namespace golf::service::test {
namespace {

// Each test gets its own folder and an empty database shared by two service processes. clients_[i]
// talks to process i, so On(0) and On(1) choose which process handles a request, and state written
// through one is visible to the other only by way of what they share.
class MultiProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/golf-multi-process-XXXXXX";
    // mkdtemp overwrites the X's in place, which is why the pattern is a writable array and not a
    // string literal.
    dir_ = ::mkdtemp(pattern);
    deployment_ = std::make_unique<ServiceDeployment>(dir_, golf::test::PostgresServer::Shared().NewDatabase(), 2);
    for (int i = 0; i < 2; ++i) clients_.push_back(NewClient(i));
  }
  // Teardown runs against the order of setup: clients go before the processes they talk to, and
  // the folder goes last because the deployment was built on it.
  void TearDown() override {
    clients_.clear();
    deployment_.reset();
    std::filesystem::remove_all(dir_);
  }

  std::unique_ptr<GameClient> NewClient(int process) {
    return std::make_unique<GameClient>(deployment_->Port(process), deployment_->CertificatePem(),
                                        deployment_->Config(), clock_);
  }
  GameClient& On(int process) { return *clients_.at(static_cast<std::size_t>(process)); }

  // Sends the document from 50 threads at once, on their own connections, alternately to the
  // two processes; the answers without an error.
  int GrantedOf(const TestCredentials& credentials, const std::string& document) {
    constexpr int kThreads = 50;
    std::vector<std::unique_ptr<GameClient>> clients;
    for (int i = 0; i < kThreads; ++i) clients.push_back(NewClient(i % 2));
    // ready is a starting gate: each thread counts itself in and spins until all 50 have, so the
    // requests overlap instead of trickling out in the order the threads were created.
    std::atomic<int> ready{0}, granted{0}, refused{0};
    std::vector<std::thread> threads;
    for (auto& client : clients) {
      // The loop's reference ends with each pass, so the thread takes a copy of the raw pointer.
      // The vector is complete by now and outlives the join, which keeps the pointer valid.
      threads.emplace_back([&, c = client.get()] {
        ready.fetch_add(1);
        while (ready.load() < kThreads) std::this_thread::yield();
        auto a = c->GraphQl(credentials, document);
        if (a.status == 200 && a.ErrorType().empty()) granted.fetch_add(1);
        else if (a.ErrorType() == "DynamoDB:ConditionalCheckFailedException") refused.fetch_add(1);
      });
    }
    for (auto& t : threads) t.join();
    // A request that was neither granted nor refused by the condition, such as a server error or a
    // lost connection, is in neither count and makes the sum fall short of 50.
    EXPECT_EQ(granted + refused, kThreads);
    return granted;
  }

  // Reads the totals by logging in once more, through whichever process is named, so a test can
  // check on one process what the other wrote.
  json StoredTotals(int process, const TestCredentials& guest) {
    return On(process).GraphQl(guest, "mutation { Profile: profile_login(Device: \"d\", Version: \"1\") { Coins Cups } }")
        .body["data"]["Profile"];
  }

  std::filesystem::path dir_;
  SystemClock clock_;
  std::unique_ptr<ServiceDeployment> deployment_;
  std::vector<std::unique_ptr<GameClient>> clients_;
};

TEST_F(MultiProcessTest, FiftyFreeCoinClaimsOverTwoProcessesGrantOne) {
  TestCredentials guest = On(0).Guest();
  // The guest was created on process 0 and logs in on process 1, so the identity itself already
  // has to be shared.
  const std::string id = On(1).Login(guest);
  EXPECT_EQ(GrantedOf(guest, "mutation { profileAndRewards: profile_free_coins(ID: \"" + id + "\") { Reward { Coins } } }"), 1);
  EXPECT_EQ(StoredTotals(0, guest)["Coins"], 1100);
}

TEST_F(MultiProcessTest, FiftyFinishesOfOneMatchOverTwoProcessesRewardOnce) {
  TestCredentials guest = On(0).Guest();
  const std::string id = On(0).Login(guest);
  // The match is opened on process 1 before the finishes race, so half of them reach a process
  // that did not start it.
  On(1).GraphQl(guest, "mutation { Profile: profile_race_start(ID: \"" + id + "\", Course: \"GreenPark\") { Coins } }");
  EXPECT_EQ(GrantedOf(guest, "mutation { profileAndRewards: profile_race_finish(ID: \"" + id +
                                 "\", Course: \"GreenPark\", Place: 1, Time: 1000) { Reward { Coins Cups } } }"),
            1);
  // Both totals are compared, since a finish rewards coins and cups together and a second grant of
  // either would show.
  EXPECT_EQ(StoredTotals(1, guest), (json{{"Coins", 1200}, {"Cups", 30}}));
}

TEST_F(MultiProcessTest, SignInStartedOnOneProcessFinishesOnTheOtherAndItsSecretBlockAnswersOnce) {
  deployment_->AddModerator("mod", "moderator password");
  const auto& c = deployment_->Config();
  // srp keeps the client's half of the exchange between the two calls, so the same object must
  // build both the first request and the challenge answer.
  TestSrpClient srp(c.userPoolId, c.appClientId, c.appClientSecret);
  auto init = On(0).UserPoolRaw("InitiateAuth", srp.InitiateAuthBody("mod"));
  // A failed first step stops the test here, because the next one computes its answer from this
  // body.
  ASSERT_EQ(init.status, 200) << init.body;
  const std::string response =
      srp.ChallengeResponseBody(init.body, "moderator password", TestSrpClient::Timestamp(clock_.NowSeconds()));
  // The request is kept as a string so that exactly the same bytes can be sent again below.
  auto answer = On(1).UserPoolRaw("RespondToAuthChallenge", response);
  ASSERT_EQ(answer.status, 200) << answer.body;

  // The replay goes to process 0, which has not seen this answer before. It can refuse only if the
  // use recorded by process 1 is shared.
  auto replay = On(0).UserPoolRaw("RespondToAuthChallenge", response);
  EXPECT_EQ(replay.status, 400);
  EXPECT_EQ(json::parse(replay.body).value("__type", ""), "NotAuthorizedException") << replay.body;

  // The ID token one process signed is accepted by the other's identity pool.
  const json logins = {{c.UserPoolHost() + "/" + c.userPoolId, json::parse(answer.body)["AuthenticationResult"]["IdToken"]}};
  auto id = On(0).Identity("GetId", {{"IdentityPoolId", c.identityPoolId}, {"Logins", logins}});
  EXPECT_EQ(id.status, 200) << id.body;
}

// Players play matches on both processes; one process is killed outright while its players'
// requests are in flight. Afterwards every player's profile holds each change it was told of,
// plus at most the one change whose answer never came.
TEST_F(MultiProcessTest, KillingOneProcessUnderLoadLosesNoAcknowledgedChange) {
  constexpr int kPlayers = 8;
  struct Purse {
    std::int64_t coins = 0, cups = 0;
    bool operator==(const Purse&) const = default;
  };
  struct Player {
    int process = 0;
    TestCredentials guest;
    std::string id;
    // acknowledged is the state the last answer confirmed. ifInFlightDone is the state expected if
    // the request now under way is stored although its answer never arrives.
    Purse acknowledged, ifInFlightDone;
    std::atomic<int> answers{0};
    std::string failure;
  };
  // Player holds an atomic and cannot be moved, so the vector is built at full size. The threads
  // keep pointers into it, and it must not grow afterwards.
  std::vector<Player> players(kPlayers);
  for (int i = 0; i < kPlayers; ++i) {
    auto& p = players[static_cast<std::size_t>(i)];
    // Even players use process 0 and odd ones process 1, four on each.
    p.process = i % 2;
    p.guest = On(p.process).Guest();
    p.id = On(p.process).Login(p.guest);
    auto totals = StoredTotals(p.process, p.guest);
    p.acknowledged = {totals["Coins"], totals["Cups"]};
  }

  std::atomic<bool> stop{false};
  std::vector<std::thread> threads;
  for (auto& player : players) {
    threads.emplace_back([&, p = &player] {
      auto client = NewClient(p->process);
      // The three amounts stay zero until one start and one finish have been answered, so
      // predictions are right only from the third request on.
      std::int64_t fee = 0, prize = 0, cups = 0;  // learnt from the first answers
      for (int n = 0; !stop.load(); ++n) {
        const bool start = n % 2 == 0;
        // The prediction is stored before sending, because after a kill there is no later chance.
        // With 1000 coins and a learnt fee of 50, a start predicts 950 coins and unchanged cups; a
        // finish adds the prize and the cups instead.
        p->ifInFlightDone = start ? Purse{p->acknowledged.coins - fee, p->acknowledged.cups}
                                  : Purse{p->acknowledged.coins + prize, p->acknowledged.cups + cups};
        auto a = start ? client->GraphQl(p->guest, "mutation { Profile: profile_classic_start(ID: \"" + p->id +
                                                       "\", Course: \"GreenPark\") { Coins } }")
                       : client->GraphQl(p->guest, "mutation { profileAndRewards: profile_classic_finish(ID: \"" + p->id +
                                                       "\", Course: \"GreenPark\", Place: 1, Time: 5) "
                                                       "{ Profile { Coins Cups } Reward { Coins Cups } } }");
        if (a.status == 0) return;  // its process is gone; this change may or may not be stored
        if (a.status != 200 || !a.ErrorType().empty()) {
          p->failure = a.body.dump();
          return;
        }
        if (start) {
          const std::int64_t coins = a.body["data"]["Profile"]["Coins"];
          // The fee is not in the answer, so it is taken from the drop in coins. A start leaves
          // the cups as they were.
          fee = p->acknowledged.coins - coins;
          p->acknowledged.coins = coins;
        } else {
          const auto& r = a.body["data"]["profileAndRewards"];
          prize = r["Reward"]["Coins"];
          cups = r["Reward"]["Cups"];
          p->acknowledged = {r["Profile"]["Coins"], r["Profile"]["Cups"]};
        }
        // With the answer in, nothing is in flight, and both states agree. A player stopped
        // between requests must therefore match its acknowledged state exactly.
        p->ifInFlightDone = p->acknowledged;
        p->answers.fetch_add(1);
      }
    });
  }
  // A player that has recorded a failure no longer holds up the wait, so the test goes on to
  // report it instead of spinning. survivorsOnly leaves out the players of process 0, whose counts
  // stop at the kill.
  auto answered = [&](int count, bool survivorsOnly) {
    for (const auto& p : players) {
      if ((!survivorsOnly || p.process == 1) && p.answers.load() < count && p.failure.empty()) return false;
    }
    return true;
  };
  while (!answered(4, false)) std::this_thread::yield();
  // Four answers per player mean two full rounds, so fee and prize are known before the kill.
  // SIGKILL cannot be caught, which gives the process no chance to finish or tidy up.
  deployment_->Process(0).Kill(SIGKILL);
  while (!answered(12, true)) std::this_thread::yield();
  stop = true;
  // After the join no thread writes to the players any more, so their fields can be read plainly
  // below.
  for (auto& t : threads) t.join();

  deployment_->Restart(0);
  // The old client was made for the killed process; a new one asks the deployment for the port
  // again.
  clients_[0] = NewClient(0);
  for (const auto& p : players) {
    EXPECT_EQ(p.failure, "");
    // Every player is read through both processes, the restarted one included, so neither may hold
    // a different view.
    for (int process : {0, 1}) {
      auto stored = StoredTotals(process, p.guest);
      const Purse now{stored["Coins"], stored["Cups"]};
      // A total below acknowledged would be a lost change. ifInFlightDone allows for a change that
      // was committed just before the process died with its answer unsent.
      EXPECT_TRUE(now == p.acknowledged || now == p.ifInFlightDone)
          << "player on process " << p.process << ": stored " << stored.dump() << ", acknowledged "
          << p.acknowledged.coins << "/" << p.acknowledged.cups;
    }
  }
}

}  // namespace
}  // namespace golf::service::test

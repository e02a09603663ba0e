// Two services on one database, as several processes behind a load balancer would run: they share
// the master key and the settings, and whatever a later request needs is in the database, so a
// request may reach either of them.
#include <atomic>
#include <fstream>
#include <thread>

#include "service/file_util.h"
#include "tests/service/service_fixture.h"
#include "tests/service/test_srp_client.h"

namespace golf::service::test {
namespace {

class SharedDatabaseTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    // The first service was started with its own generated key; both now use one key file.
    service_.reset();
    keyFile_ = storeDir_ / "master.key";
    WritePrivateFile(keyFile_, std::string(64, 'a') + "\n");
    service_ = std::make_unique<Service>(SharedOptions(dir_));
    service_->Start();
    client_ = std::make_unique<GameClient>(*service_);
    char pattern[] = "/tmp/golf-service-other-XXXXXX";
    otherDir_ = ::mkdtemp(pattern);
    std::filesystem::copy_file(dir_ / "service.json", otherDir_ / "service.json");
    other_ = std::make_unique<Service>(SharedOptions(otherDir_));
    other_->Start();
    otherClient_ = std::make_unique<GameClient>(*other_);
  }
  void TearDown() override {
    otherClient_.reset();
    other_.reset();
    std::filesystem::remove_all(otherDir_);
    ServiceTest::TearDown();
  }

  ServiceOptions SharedOptions(const std::filesystem::path& dataDir) const {
    ServiceOptions options = Options();
    options.dataDir = dataDir;
    options.masterKeyFile = keyFile_;
    return options;
  }

  static std::string Type(const HttpResponse& r) { return json::parse(r.body).value("__type", ""); }

  std::filesystem::path keyFile_, otherDir_;
  std::unique_ptr<Service> other_;
  std::unique_ptr<GameClient> otherClient_;
};

TEST_P(SharedDatabaseTest, ModeratorSignInStartedOnOneServiceFinishesOnTheOtherOnce) {
  ASSERT_TRUE(GetService().AddModerator("quenby", "correct horse"));
  EXPECT_FALSE(other_->AddModerator("quenby", "another password"));
  TestSrpClient srp(Config().userPoolId, Config().appClientId, Config().appClientSecret);
  auto init = Client().UserPoolRaw("InitiateAuth", srp.InitiateAuthBody("quenby"));
  ASSERT_EQ(init.status, 200) << init.body;
  const std::string answer =
      srp.ChallengeResponseBody(init.body, "correct horse", TestSrpClient::Timestamp(Clock().NowSeconds()));
  auto signedIn = otherClient_->UserPoolRaw("RespondToAuthChallenge", answer);
  ASSERT_EQ(signedIn.status, 200) << signedIn.body;
  // The replayed secret block is refused by either service.
  EXPECT_EQ(Type(Client().UserPoolRaw("RespondToAuthChallenge", answer)), "NotAuthorizedException");
  EXPECT_EQ(Type(otherClient_->UserPoolRaw("RespondToAuthChallenge", answer)), "NotAuthorizedException");

  // The ID token of one is accepted by the other, and both map the login to one identity.
  json logins = {{Config().UserPoolHost() + "/" + Config().userPoolId,
                  json::parse(signedIn.body)["AuthenticationResult"]["IdToken"]}};
  auto first = Client().Identity("GetId", {{"IdentityPoolId", Config().identityPoolId}, {"Logins", logins}});
  auto second = otherClient_->Identity("GetId", {{"IdentityPoolId", Config().identityPoolId}, {"Logins", logins}});
  ASSERT_EQ(first.status, 200) << first.body;
  EXPECT_EQ(json::parse(first.body)["IdentityId"], json::parse(second.body)["IdentityId"]);
}

TEST_P(SharedDatabaseTest, GrantsAndClaimsHoldAcrossServices) {
  TestCredentials guest = Client().Guest();
  const std::string id = otherClient_->Login(guest);
  const std::string claim = "mutation { profileAndRewards: profile_free_coins(ID: \"" + id + "\") { Reward { Coins } } }";
  // Parallel claims spread over both services: one is granted.
  constexpr int kThreads = 20;
  std::vector<std::unique_ptr<GameClient>> clients;
  for (int i = 0; i < kThreads; ++i) clients.push_back(std::make_unique<GameClient>(i % 2 ? *other_ : GetService()));
  std::atomic<int> ready{0}, granted{0}, refused{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      ready.fetch_add(1);
      while (ready.load() < kThreads) std::this_thread::yield();
      auto a = clients[static_cast<std::size_t>(i)]->GraphQl(guest, claim);
      if (a.status == 200 && a.ErrorType().empty()) granted.fetch_add(1);
      else if (a.ErrorType() == "DynamoDB:ConditionalCheckFailedException") refused.fetch_add(1);
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(granted.load(), 1);
  EXPECT_EQ(refused.load(), kThreads - 1);
  auto profile = Client().GraphQl(guest, "mutation { Profile: profile_login(Device: \"d\", Version: \"1\") { ID Coins } }");
  EXPECT_EQ(profile.body["data"]["Profile"], (json{{"ID", id}, {"Coins", 1100}}));
}

GOLF_ON_EVERY_STORE(SharedDatabaseTest);

}  // namespace
}  // namespace golf::service::test

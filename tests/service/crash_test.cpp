// The golf-service program: start-up line, graceful stop on SIGTERM, and no acknowledged change
// lost when the process is killed outright.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "service/file_util.h"
#include "tests/service/service_fixture.h"
#include "tests/service/service_process.h"

namespace golf::service::test {
namespace {

class ServiceProcessTest : public ::testing::TestWithParam<TestStore> {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/golf-service-process-XXXXXX";
    dir_ = ::mkdtemp(pattern);
    char storePattern[] = "/tmp/golf-service-store-XXXXXX";
    storeDir_ = ::mkdtemp(storePattern);
    database_ = GetParam().makeDatabase(storeDir_);
  }
  void TearDown() override {
    database_.reset();
    std::filesystem::remove_all(dir_);
    std::filesystem::remove_all(storeDir_);
  }

  std::unique_ptr<ServiceProcess> Start() {
    return std::make_unique<ServiceProcess>(GOLF_SERVICE_EXECUTABLE,
                                            std::vector<std::string>{"--data", dir_.string(), "--database", database_->Url(),
                                                                     "--port", "0", "--sntp-port", "-1"});
  }

  std::unique_ptr<GameClient> ClientFor(const ServiceProcess& process) {
    return std::make_unique<GameClient>(process.Port(), ReadFile(dir_ / "tls" / "cert.pem"),
                                        ServiceConfig::LoadOrCreate(dir_), clock_);
  }

  std::filesystem::path dir_, storeDir_;
  std::unique_ptr<TestDatabase> database_;
  SystemClock clock_;
};

TEST_P(ServiceProcessTest, StartsWithAClearLineAndStopsOnSigterm) {
  auto started = Start();
  ServiceProcess& process = *started;
  EXPECT_NE(process.StartLine().find("golf-service listening on https://127.0.0.1:"), std::string::npos);
  EXPECT_NE(process.StartLine().find("data folder " + dir_.string()), std::string::npos) << process.StartLine();
  ASSERT_GT(process.Port(), 0);
  auto client = ClientFor(process);
  EXPECT_EQ(client->GraphQl(client->Guest(), "query { val: timestamp }").status, 200);
  client.reset();
  int status = process.Kill(SIGTERM);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(process.ReadLine(), "golf-service stopped\n");
}

TEST_P(ServiceProcessTest, KilledServiceKeepsEveryAcknowledgedChange) {
  TestCredentials guest;
  std::string id;
  json last;
  {
    auto started = Start();
    ServiceProcess& process = *started;
    ASSERT_GT(process.Port(), 0);
    auto client = ClientFor(process);
    guest = client->Guest();
    id = client->Login(guest);
    client->GraphQl(guest, "mutation { profileAndRewards: profile_free_coins(ID: \"" + id + "\") { Reward { Coins } } }");
    for (int i = 0; i < 5; ++i) {
      client->GraphQl(guest, "mutation { Profile: profile_classic_start(ID: \"" + id + "\", Course: \"GreenPark\") { Coins } }");
      last = client->GraphQl(guest, "mutation { profileAndRewards: profile_classic_finish(ID: \"" + id +
                                        "\", Course: \"GreenPark\", Place: 3, Time: 5) { Profile { Coins Cups } } }")
                 .body;
    }
    // Killed right after the last answer arrived.
    process.Kill(SIGKILL);
  }
  ASSERT_EQ(last["data"]["profileAndRewards"]["Profile"], (json{{"Coins", 1000 + 100 + 5 * (75 - 100)}, {"Cups", 50}}));

  auto started = Start();
  ServiceProcess& restarted = *started;
  ASSERT_GT(restarted.Port(), 0);
  auto client = ClientFor(restarted);
  // The grant issued before the crash still works, and the profile holds every change.
  auto profile = client->GraphQl(guest, "mutation { Profile: profile_login(Device: \"d\", Version: \"1\") { ID Coins Cups } }");
  EXPECT_EQ(profile.body["data"]["Profile"], (json{{"ID", id}, {"Coins", 975}, {"Cups", 50}}));
  auto again = client->GraphQl(guest, "mutation { profileAndRewards: profile_free_coins(ID: \"" + id + "\") { Reward { Coins } } }");
  EXPECT_EQ(again.ErrorType(), "DynamoDB:ConditionalCheckFailedException");
}

GOLF_ON_EVERY_STORE(ServiceProcessTest);

}  // namespace
}  // namespace golf::service::test

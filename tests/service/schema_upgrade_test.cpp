// Service databases written by earlier releases open with their data intact and are upgraded in
// place; a database newer than this build is refused with a message that says so.
#include <sys/wait.h>

#include <cstdio>
#include <fstream>

#include "service/file_util.h"
#include "service/storage/sqlite_database.h"
#include "service/storage/storage.h"
#include "tests/service/service_fixture.h"
#include "tests/service/test_srp_client.h"

namespace golf::service::test {
namespace {

class SchemaUpgradeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/golf-service-upgrade-XXXXXX";
    dir_ = ::mkdtemp(pattern);
    // A data folder of the first release: a guest with a finished and an open match, a moderator
    // with a profile. expected.json says what it holds.
    // expected.json stays beside it: a data folder holds nothing but the service's own files.
    const std::filesystem::path source = GOLF_SERVICE_TEST_DATA "/version1";
    for (const auto& entry : std::filesystem::directory_iterator(source)) {
      if (entry.path().filename() != "expected.json") std::filesystem::copy(entry.path(), dir_ / entry.path().filename());
    }
    expected_ = json::parse(ReadFile(source / "expected.json"));
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string Url() const { return "sqlite:" + (dir_ / "service.db").string(); }

  // golf-service's exit status and output for the arguments.
  std::pair<int, std::string> RunService(const std::string& arguments) const {
    const std::string command = std::string(GOLF_SERVICE_EXECUTABLE) + " " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    const int status = ::pclose(pipe);
    return {WEXITSTATUS(status), output};
  }

  std::filesystem::path dir_;
  json expected_;
};

TEST_F(SchemaUpgradeTest, FirstReleaseDataFolderKeepsItsPlayersAndModerator) {
  EXPECT_EQ(OpenStorage(Url())->SchemaVersion(), 1);
  auto clock = std::make_shared<ManualClock>(expected_["clock"].get<long long>() + 60);
  ServiceOptions options;
  options.dataDir = dir_;
  options.clock = clock;
  auto service = std::make_unique<Service>(options);
  service->Start();
  GameClient client(*service);

  TestCredentials guest = client.CredentialsFor(expected_["guestIdentity"]);
  auto profile = client.GraphQl(guest,
                                "mutation { Profile: profile_login(Device: \"d\", Version: \"2\") { ID Coins Gems Cups "
                                "CurrentBall CurrentTrail Attribution TotalGames WonGames FreeCoinsNext } }");
  EXPECT_EQ(profile.body["data"]["Profile"], expected_["guestProfile"]) << profile.body.dump();
  // The match left open is still open, and finishes once.
  const std::string id = expected_["guestProfile"]["ID"];
  const std::string finish = "mutation { profileAndRewards: profile_race_finish(ID: \"" + id +
                             "\", Course: \"DeathValley\", Place: 2, Time: 9000) { Profile { TotalGames } } }";
  EXPECT_EQ(client.GraphQl(guest, finish).body["data"]["profileAndRewards"]["Profile"]["TotalGames"], 2);
  EXPECT_EQ(client.GraphQl(guest, finish).ErrorType(), "DynamoDB:ConditionalCheckFailedException");

  // The moderator signs in with the password of then and finds the same identity and profile.
  TestCredentials moderator = client.Moderator(expected_["moderatorLogin"], expected_["moderatorPassword"]);
  EXPECT_EQ(moderator.identityId, expected_["moderatorIdentity"]);
  auto edit = client.GraphQl(moderator, "mutation { admin_profile_modify(ID: \"" +
                                            expected_["moderatorProfile"].get<std::string>() + "\", Profile: {Coins: 5}) { Gems Coins } }");
  EXPECT_EQ(edit.body["data"]["admin_profile_modify"], (json{{"Gems", 777}, {"Coins", 5}})) << edit.body.dump();

  service.reset();
  EXPECT_EQ(OpenStorage(Url())->SchemaVersion(), 2);
}

TEST_F(SchemaUpgradeTest, MigrateCommandUpgradesAndRefusesWhatItCannotUse) {
  const std::filesystem::path newer = dir_ / "newer.db";
  std::filesystem::copy_file(dir_ / "service.db", newer);
  SqliteDatabase(newer).Execute("PRAGMA user_version=99");
  struct Case {
    std::string database;
    int status;
    std::string says;
  } cases[] = {
      {Url(), 0, "database schema at version 2"},
      {Url(), 0, "database schema at version 2"},  // a second run has nothing to do
      {"sqlite:" + newer.string(), 1, "schema version 99, newer than the 2 this golf-service knows"},
      {"sqlite:" + (dir_ / "missing" / "x.db").string(), 1, "cannot open"},
      {"mysql://db.example/golf", 1, "unknown database URL scheme 'mysql'"},
  };
  for (const auto& c : cases) {
    auto [status, output] = RunService("--database " + c.database + " migrate");
    EXPECT_EQ(status, c.status) << c.database << ": " << output;
    EXPECT_NE(output.find(c.says), std::string::npos) << c.database << ": " << output;
  }
  EXPECT_THROW(OpenStorage("sqlite:" + newer.string())->Migrate(), StorageError);
}

}  // namespace
}  // namespace golf::service::test

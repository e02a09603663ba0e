// The golf-service program: start-up line, graceful stop on SIGTERM, and no acknowledged change
// lost when the process is killed outright.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <regex>

#include "service/file_util.h"
#include "tests/service/service_fixture.h"

namespace golf::service::test {
namespace {

// A golf-service process this test owns; ended only by its own pid.
class ServiceProcess {
 public:
  // Starts the program and blocks until it has printed its first line or closed its output. Port 0
  // lets the system choose a free port, which is then read back from that line.
  ServiceProcess(const std::filesystem::path& dataDir, const std::string& databaseUrl) {
    int out[2];
    EXPECT_EQ(::pipe(out), 0);
    const std::string data = dataDir.string();  // before fork: the child may only exec
    const std::string database = databaseUrl;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a test that died
      ::dup2(out[1], STDOUT_FILENO);
      ::close(out[0]);
      ::close(out[1]);
      ::execl(GOLF_SERVICE_EXECUTABLE, GOLF_SERVICE_EXECUTABLE, "--data", data.c_str(), "--database", database.c_str(), "--port",
              "0", "--sntp-port", "-1",
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(out[1]);
    // The parent has closed its own write end by now. Otherwise a child that exits early would
    // never produce end of file, and the read below would hang.
    output_ = ::fdopen(out[0], "r");
    startLine_ = ReadLine();
    std::smatch m;
    // The port stays 0 when the line does not match, for example when the program failed to start.
    // The tests assert a port above 0 before they connect.
    if (std::regex_search(startLine_, m, std::regex("https://127\\.0\\.0\\.1:(\\d+)"))) port_ = std::stoi(m[1]);
  }

  // Ends a process that the test has not already ended through Kill, so a failed assertion leaves
  // none behind.
  ~ServiceProcess() {
    if (pid_ > 0) Kill(SIGKILL);
    if (output_) std::fclose(output_);
  }

  // Blocks until a line or end of file arrives. The newline is kept, and end of file gives an
  // empty string.
  std::string ReadLine() {
    char buffer[1024];
    if (!std::fgets(buffer, sizeof buffer, output_)) return {};
    return buffer;
  }

  // Sends the signal and waits for the process; its exit status.
  int Kill(int signal) {
    ::kill(pid_, signal);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    // Marks the process as reaped. The destructor then sends no second signal to a pid the system
    // may have given to another process.
    pid_ = -1;
    // This is the raw wait status, to be read with WIFEXITED and WEXITSTATUS, not an exit code.
    return status;
  }

  int Port() const { return port_; }
  const std::string& StartLine() const { return startLine_; }

 private:
  pid_t pid_ = -1;
  FILE* output_ = nullptr;
  std::string startLine_;
  int port_ = 0;
};

class ServiceProcessTest : public ::testing::TestWithParam<TestStore> {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name into its argument, so the pattern has to be a writable array
    // and not a string literal pointer.
    char pattern[] = "/tmp/golf-service-process-XXXXXX";
    dir_ = ::mkdtemp(pattern);
    char storePattern[] = "/tmp/golf-service-store-XXXXXX";
    storeDir_ = ::mkdtemp(storePattern);
    database_ = GetParam().makeDatabase(storeDir_);
  }
  void TearDown() override {
    // The database is released before the folder it was given is deleted.
    database_.reset();
    std::filesystem::remove_all(dir_);
    std::filesystem::remove_all(storeDir_);
  }

  // Each call uses the same data folder and database address, so a second call is a restart on
  // what the first process left behind.
  std::unique_ptr<ServiceProcess> Start() { return std::make_unique<ServiceProcess>(dir_, database_->Url()); }

  // Reads the certificate and the configuration from the data folder, so call it only after the
  // process has printed its start line.
  std::unique_ptr<GameClient> ClientFor(const ServiceProcess& process) {
    return std::make_unique<GameClient>(process.Port(), ReadFile(dir_ / "tls" / "cert.pem"),
                                        ServiceConfig::LoadOrCreate(dir_), clock_);
  }

  std::filesystem::path dir_, storeDir_;
  std::unique_ptr<TestDatabase> database_;
  // The program runs in its own process and is given no test clock, so requests are signed with
  // real time.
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
  // True only if the process ended by exiting. Death from an unhandled SIGTERM would give false.
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // The process is already gone, but the pipe still holds what it wrote before exiting.
  EXPECT_EQ(process.ReadLine(), "golf-service stopped\n");
}

TEST_P(ServiceProcessTest, KilledServiceKeepsEveryAcknowledgedChange) {
  // Declared outside the block, because the credentials, the profile ID and the last answer are
  // compared after the process is dead.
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
  // Free coins add 100. Each of the five matches costs 100 and pays 75 for third place, so the sum
  // is 1000 + 100 - 125 = 975, with 5 * 10 = 50 cups. Asserted first, so that the restart is
  // compared with a state the client was really told about.
  ASSERT_EQ(last["data"]["profileAndRewards"]["Profile"], (json{{"Coins", 1000 + 100 + 5 * (75 - 100)}, {"Cups", 50}}));

  auto started = Start();
  ServiceProcess& restarted = *started;
  ASSERT_GT(restarted.Port(), 0);
  auto client = ClientFor(restarted);
  // The grant issued before the crash still works, and the profile holds every change.
  auto profile = client->GraphQl(guest, "mutation { Profile: profile_login(Device: \"d\", Version: \"1\") { ID Coins Cups } }");
  EXPECT_EQ(profile.body["data"]["Profile"], (json{{"ID", id}, {"Coins", 975}, {"Cups", 50}}));
  // The free-coins timer has to survive as well: if it were lost, this claim would pay a second
  // time.
  auto again = client->GraphQl(guest, "mutation { profileAndRewards: profile_free_coins(ID: \"" + id + "\") { Reward { Coins } } }");
  EXPECT_EQ(again.ErrorType(), "DynamoDB:ConditionalCheckFailedException");
}

GOLF_ON_EVERY_STORE(ServiceProcessTest);

}  // namespace
}  // namespace golf::service::test

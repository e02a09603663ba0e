// The game service as a separate process, killed outright in the middle of a match and started
// again on its data folder: the entry fee it acknowledged stays taken, the match finish waits
// behind the network dialog and goes through after OK, and its prize is granted once.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/prefs.h"
#include "engine/core/secure_store.h"
#include "engine/core/settings.h"
#include "model/profile.h"
#include "online/backend.h"
#include "online/backend_settings.h"
#include "online/credential.h"
#include "online/signing_date_time.h"
#include "tests/support/local_service_fixture.h"

extern char** environ;

namespace golf {
namespace {

// A loopback port nothing listens on right now.
int FreePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t size = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  ::close(fd);
  return ntohs(address.sin_port);
}

std::vector<std::string> ServiceArguments(const std::filesystem::path& data, int port) {
  return {GOLF_SERVICE_PATH, "--data", data.string(), "--port", std::to_string(port), "--sntp-port", "-1"};
}

// golf-service serving until it is killed; ready once it has said where it listens.
class ServiceProcess {
 public:
  ServiceProcess(const std::filesystem::path& data, int port) {
    int out[2];
    EXPECT_EQ(::pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, (data.parent_path() / "service.log").c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0600);
    std::vector<std::string> arguments = ServiceArguments(data, port);
    std::vector<char*> argv;
    for (auto& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    EXPECT_EQ(::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::string line;
    char c;
    while (::read(out[0], &c, 1) == 1 && c != '\n') line += c;
    ::close(out[0]);
    EXPECT_TRUE(line.starts_with("golf-service listening on")) << line;
  }
  ~ServiceProcess() {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }

 private:
  pid_t pid_ = -1;
};

TEST(ServiceKillTest, AServiceKilledInTheMiddleOfAMatchGetsTheFinishAfterOkOnceItRunsAgain) {
  testing::TempDir temp;
  const auto data = temp.path / "service";
  const int port = FreePort();
  {
    // What a client is told to reach this service (its certificate is made here, before it serves).
    std::string command;
    for (const auto& a : ServiceArguments(data, port)) command += "'" + a + "' ";
    std::FILE* settings = ::popen((command + "client-settings").c_str(), "r");
    ASSERT_NE(settings, nullptr);
    std::ofstream file(temp.path / "client-settings.json");
    for (int c; (c = std::fgetc(settings)) != EOF;) file.put(static_cast<char>(c));
    ASSERT_EQ(::pclose(settings), 0);
  }
  engine::Settings::LoadFile((temp.path / "client-settings.json").string(), engine::Settings::SchemaFile());
  engine::Application::SetPersistentDataPath((temp.path / "data").string());
  engine::Prefs::Use(engine::CreateMemoryPrefs());
  engine::SecureStore::Use(engine::CreateMemorySecureStore());
  BackendSettings::Reset();
  Credential::ResetState();
  SigningDateTime::SetDeviceClock(nullptr);
  SigningDateTime::SetCorrection(std::chrono::milliseconds(0));
  Profile::Instance().SetID("");
  engine::HeadlessRunner runner;

  auto service = std::make_unique<ServiceProcess>(data, port);
  std::vector<std::string> messages, errors;
  // The player presses OK once the service runs again.
  BackendDelegates callbacks([](std::string) -> engine::Task<bool> { co_return true; },
                             [&](std::string m) -> engine::Task<void> {
                               messages.push_back(m);
                               if (!service) service = std::make_unique<ServiceProcess>(data, port);
                               co_return;
                             },
                             [&](std::optional<std::string> m) -> engine::Task<void> {
                               errors.push_back(m.value_or("desync"));
                               co_return;
                             },
                             [&](std::string m, std::string) -> engine::Task<void> {
                               errors.push_back(m);
                               co_return;
                             },
                             [&](std::string m) -> engine::Task<void> {
                               errors.push_back(m);
                               co_return;
                             });
  auto await = [&](auto task) {
    EXPECT_TRUE(runner.RunUntil([&] { return task.IsCompleted(); }, 3000000));
    return task.Result();
  };

  ASSERT_TRUE(await(Backend::Login(callbacks)));
  const int signedIn = Profile::Instance().Coins;
  ASSERT_TRUE(await(Backend::ClassicStart(callbacks, "GreenPark")));
  const int afterFee = Profile::Instance().Coins;
  EXPECT_LT(afterFee, signedIn);

  service.reset();  // killed, with the match started
  const auto reward = await(Backend::ClassicFinish(callbacks, "GreenPark", 1, 0, std::nullopt));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].starts_with("Network error (")) << messages[0];
  EXPECT_TRUE(errors.empty()) << errors.front();
  ASSERT_TRUE(reward);
  EXPECT_GT(reward->Coins, 0);
  EXPECT_EQ(Profile::Instance().Coins, afterFee + reward->Coins);

  // A new start of the game sees the same balance on the service: the fee once, the prize once.
  const int finalCoins = Profile::Instance().Coins;
  BackendSettings::Reset();
  Credential::ResetState();
  ASSERT_TRUE(await(Backend::Login(callbacks)));
  EXPECT_EQ(Profile::Instance().Coins, finalCoins);
  EXPECT_EQ(messages.size(), 1u);

  service.reset();
  BackendSettings::Reset();
  Credential::ResetState();
  engine::Settings::Clear();
}

}  // namespace
}  // namespace golf

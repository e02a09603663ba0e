/*
 * Checks what Application reports about itself and the machine, and how it handles identifiers,
 * folders, addresses and quitting. Its settings are static, so the fixture points the data path
 * into a fresh temporary folder and switches off the opening of URLs before a test, then resets
 * the paths afterwards. Tests that need another machine id file or data folder override these
 * settings in their own body.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "tests/engine/core/scoped_env.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class ApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/golf-app-XXXXXX";
    dir = mkdtemp(pattern);
    Application::SetPersistentDataPath((dir / "data").string());
    Application::SetOpenURLEnabled(false);
  }
  void TearDown() override {
    Application::SetPersistentDataPath("");
    // Static settings outlive the test; without this a later one would read a file from the
    // deleted folder.
    Application::SetMachineIdFile("/etc/machine-id");
    fs::remove_all(dir);
  }
  std::string WriteMachineId(const std::string& id) {
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is handed out.
    std::ofstream(dir / "machine-id") << id << "\n";
    return (dir / "machine-id").string();
  }
  static bool IsHexId(const std::string& id) {
    return id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos;
  }
  fs::path dir;
};

}  // namespace

TEST_F(ApplicationTest, VersionIsThePackedResourceWithoutTrailingNewline) {
  std::string version = Application::version();
  // Finding the version at position 0 means it is a prefix of the resource, which may itself end
  // in a newline.
  EXPECT_EQ(Resources::LoadText("version/app-version")->find(version), 0u);
  EXPECT_NE(version.find('.'), std::string::npos);
  EXPECT_EQ(version.find('\n'), std::string::npos);
  EXPECT_FALSE(Application::identifier().empty());
}

TEST_F(ApplicationTest, DeviceIdentifierFromMachineIdIsStableAndDoesNotRevealIt) {
  const std::string machineId = "0123456789abcdef0123456789abcdef";
  Application::SetMachineIdFile(WriteMachineId(machineId));
  std::string id = Application::deviceUniqueIdentifier();
  EXPECT_TRUE(IsHexId(id)) << id;
  EXPECT_NE(id, machineId);
  EXPECT_EQ(Application::deviceUniqueIdentifier(), id);
  Application::SetMachineIdFile(WriteMachineId("ffffffffffffffffffffffffffffffff"));
  // An identifier remembered from the first file would fail here: it has to follow the machine id.
  EXPECT_NE(Application::deviceUniqueIdentifier(), id);
  // With a readable machine id nothing needs to be stored.
  EXPECT_FALSE(fs::exists(dir / "data" / "device-id"));
}

TEST_F(ApplicationTest, WithoutMachineIdARandomIdentifierIsKeptInTheDataFolder) {
  Application::SetMachineIdFile((dir / "missing").string());
  std::string id = Application::deviceUniqueIdentifier();
  EXPECT_TRUE(IsHexId(id)) << id;
  EXPECT_EQ(Application::deviceUniqueIdentifier(), id);
  EXPECT_TRUE(fs::exists(dir / "data" / "device-id"));

  // A new data folder brings a new identifier, so the random one belongs to the folder and not to
  // the process.
  Application::SetPersistentDataPath((dir / "other-install").string());
  EXPECT_NE(Application::deviceUniqueIdentifier(), id);
}

TEST_F(ApplicationTest, DataFolderFollowsXdgThenHomeAndIsCreatedPrivate) {
  Application::SetPersistentDataPath("");
  {
    ScopedEnv xdg("XDG_DATA_HOME", (dir / "xdg").c_str());
    EXPECT_EQ(Application::persistentDataPath(), (dir / "xdg" / "golf").string());
    EXPECT_TRUE(fs::is_directory(dir / "xdg" / "golf"));
    EXPECT_EQ(fs::status(dir / "xdg" / "golf").permissions(), fs::perms::owner_all);
  }
  // The first guard has ended with its block; with no XDG_DATA_HOME the path falls back to
  // .local/share under HOME.
  ScopedEnv noXdg("XDG_DATA_HOME", nullptr);
  ScopedEnv home("HOME", (dir / "home").c_str());
  EXPECT_EQ(Application::persistentDataPath(), (dir / "home" / ".local" / "share" / "golf").string());
}

TEST_F(ApplicationTest, OpenURLOnlyOpensWebAndMailAddresses) {
  ScopedLogCapture log;
  const std::vector<std::string> accepted = {"https://example.com/support?id=1", "HTTP://example.com",
                                             "mailto:help@example.com"};
  const std::vector<std::string> refused = {"file:///etc/passwd", "javascript:alert(1)", "market://details?id=x",
                                            "--help", "", "https://", "https://example.com/\nX-Injected: 1"};
  // The list of opened addresses is static and may hold entries from earlier tests, so the
  // comparison starts after them.
  size_t before = Application::openedURLs().size();
  for (const auto& url : accepted) Application::OpenURL(url);
  for (const auto& url : refused) Application::OpenURL(url);
  std::vector<std::string> opened(Application::openedURLs().begin() + static_cast<long>(before),
                                  Application::openedURLs().end());
  // Comparing whole lists also checks the order and that the upper-case scheme is passed on as
  // written.
  EXPECT_EQ(opened, accepted);
  EXPECT_EQ(log->Count(LogLevel::Warning), refused.size());
  // The warning must not repeat the refused address.
  EXPECT_FALSE(log->Contains("passwd"));
}

TEST_F(ApplicationTest, QuitAsksTheRunningEngineToStopWithTheCode) {
  HeadlessRunner runner;
  Application::Quit(3);
  // No frame runs in between: the request and its code are recorded at once.
  EXPECT_TRUE(runner.engine().quitRequested());
  EXPECT_EQ(runner.engine().exitCode(), 3);
}

TEST_F(ApplicationTest, DeviceFactsArePlausible) {
  EXPECT_GT(Application::systemMemorySize(), 0);
  EXPECT_FALSE(Application::deviceModel().empty());
  EXPECT_EQ(Application::platform(), "LinuxPlayer");
}

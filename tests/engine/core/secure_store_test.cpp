/*
 * Puts the secure stores through set, replace and delete, then checks file permissions, rejected
 * values and the fallback from a desktop keyring to a file. The fixture gives a test its own
 * temporary folder, with the store file inside a subfolder that the store has to create itself.
 * The fixture also captures the log: several tests assert on messages, and tear-down searches the
 * captured entries for the secret. The fallback test adds a private message bus, started as a
 * child process, so that a bus without a keyring can be tried too.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/secure_store.h"
#include "tests/engine/core/scoped_env.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

const std::string Secret = "s3cr3t-P@ss";

// The mask drops the file type and the set-id and sticky bits, leaving values such as 0600. If
// stat fails, the zeroed struct gives 0, which matches none of the modes expected here.
mode_t Mode(const fs::path& p) {
  struct stat st {};
  stat(p.c_str(), &st);
  return st.st_mode & 0777;
}

// A session bus of our own without any service files: nothing on it can start a keyring, so the
// test never reaches the user's real one.
class PrivateBus {
 public:
  // Writes the configuration, starts the daemon with its standard output on a pipe, and waits for
  // the address line. An early return or a failed start leaves pid at 0 or the address empty,
  // which running() reports.
  explicit PrivateBus(const fs::path& dir) {
    fs::path config = dir / "bus.conf";
    std::ofstream(config) << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                             "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                             "<busconfig><type>session</type><listen>unix:path="
                          << (dir / "bus-socket").string()
                          << "</listen><policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                             "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n";
    int out[2];
    if (pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // Needs a name of its own because argv points into its buffer until the spawn call returns.
    std::string configArg = "--config-file=" + config.string();
    char* argv[] = {const_cast<char*>("dbus-daemon"), configArg.data(), const_cast<char*>("--nofork"),
                    const_cast<char*>("--print-address"), nullptr};
    // The call returns an error number on failure and may leave pid unspecified. Zero keeps the
    // destructor from signalling an unrelated process.
    if (posix_spawnp(&pid, "dbus-daemon", &actions, nullptr, argv, environ) != 0) pid = 0;
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its write end, or a daemon that exits without printing would never
    // produce end of file and the loop below would hang.
    close(out[1]);
    // The daemon prints its address once it listens; reading blocks until then.
    char c;
    while (read(out[0], &c, 1) == 1 && c != '\n') address += c;
    close(out[0]);
  }
  // Waiting after the signal reaps the child. The bus is a local of the test body, so this is over
  // before TearDown removes the folder that holds its socket.
  ~PrivateBus() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
  // Both halves matter: the spawn can succeed and the daemon still quit before it prints an
  // address.
  bool running() const { return pid > 0 && !address.empty(); }
  std::string address;

 private:
  pid_t pid = 0;
};

class SecureStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A writable array, since mkdtemp replaces the X characters in place.
    char pattern[] = "/tmp/golf-secure-XXXXXX";
    dir = mkdtemp(pattern);
    file = dir / "secure" / "credentials.json";
  }
  void TearDown() override {
    // Whatever happened, no secret value reached the log.
    for (const auto& e : log->Entries()) EXPECT_EQ(e.message.find(Secret), std::string::npos) << e.message;
    fs::remove_all(dir);
  }
  fs::path dir;
  fs::path file;
  ScopedLogCapture log;
};

}  // namespace

TEST_F(SecureStoreTest, BackendsStoreReplaceAndDelete) {
  auto memory = CreateMemorySecureStore();
  auto onDisk = CreateFileSecureStore(file.string());
  for (auto* store : {memory.get(), onDisk.get()}) {
    SCOPED_TRACE(store->Describe());
    EXPECT_FALSE(store->Get("QuenbyPass"));
    ASSERT_TRUE(store->Set("QuenbyPass", "old"));
    ASSERT_TRUE(store->Set("QuenbyPass", Secret));
    ASSERT_TRUE(store->Set("other", "value"));
    EXPECT_EQ(store->Get("QuenbyPass"), Secret);
    store->Delete("QuenbyPass");
    EXPECT_FALSE(store->Get("QuenbyPass"));
    EXPECT_EQ(store->Get("other"), "value");
  }
}

TEST_F(SecureStoreTest, FileIsPrivateAndReadBackByANewStore) {
  ASSERT_TRUE(CreateFileSecureStore(file.string())->Set("QuenbyPass", Secret));
  EXPECT_EQ(Mode(file), 0600u);
  EXPECT_EQ(Mode(file.parent_path()), 0700u);
  // The store that wrote the value was a temporary and is already destroyed, so this one can get
  // it only from disk.
  EXPECT_EQ(CreateFileSecureStore(file.string())->Get("QuenbyPass"), Secret);
  // No temporary copies are left next to it.
  EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);
}

TEST_F(SecureStoreTest, ValueTheFileCannotHoldIsRefusedAndNothingIsLost) {
  auto store = CreateFileSecureStore(file.string());
  ASSERT_TRUE(store->Set("QuenbyPass", Secret));
  // The bytes 0xff and 0xfe cannot occur in UTF-8. The refusal must leave the earlier entry
  // readable and no partial file in the folder.
  EXPECT_FALSE(store->Set("other", "\xff\xfe not text"));
  EXPECT_TRUE(log->Contains(LogLevel::Error, "not UTF-8"));
  EXPECT_EQ(store->Get("QuenbyPass"), Secret);
  EXPECT_FALSE(store->Get("other"));
  EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);
}

TEST_F(SecureStoreTest, FileOthersCanReadIsRefusedAndOpenFolderIsTightened) {
  auto store = CreateFileSecureStore(file.string());
  ASSERT_TRUE(store->Set("QuenbyPass", Secret));
  // Turns 0600 into 0644, which is enough for the next read to be refused.
  fs::permissions(file, fs::perms::group_read | fs::perms::others_read, fs::perm_options::add);
  EXPECT_FALSE(store->Get("QuenbyPass"));
  EXPECT_TRUE(log->Contains(LogLevel::Error, "not a private file"));

  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  // Turns the folder's 0700 into 0701. A loose folder is handled differently from a loose file:
  // the next write succeeds and restores 0700.
  fs::permissions(file.parent_path(), fs::perms::others_exec, fs::perm_options::add);
  ASSERT_TRUE(store->Set("other", "value"));
  EXPECT_EQ(Mode(file.parent_path()), 0700u);
  EXPECT_EQ(store->Get("QuenbyPass"), Secret);
}

TEST_F(SecureStoreTest, WithoutKeyringFallsBackToTheFileWithAWarning) {
  ScopedEnv runtime("XDG_RUNTIME_DIR", dir.c_str());  // no bus socket in there
  PrivateBus bus(dir);
  // Null stands for an unset variable. The pointer added below stays valid because bus outlives
  // the loop and its address no longer changes.
  std::vector<const char*> addresses = {nullptr, "unix:path=/nonexistent/golf-test-bus"};
  if (bus.running()) addresses.push_back(bus.address.c_str());
  else ADD_FAILURE() << "dbus-daemon did not start; the case of a bus without a keyring is not covered";
  // No session bus at all, a bus address nobody listens on, and a bus without a keyring. The
  // process keeps its first working bus connection, so the private bus must come last.
  for (const char* address : addresses) {
    SCOPED_TRACE(address ? address : "unset");
    ScopedEnv busAddress("DBUS_SESSION_BUS_ADDRESS", address);
    // Without this, the warning from the previous pass would satisfy the check below.
    log->Clear();
    auto store = CreateSystemSecureStore(file.string());
    EXPECT_EQ(store->Describe(), file.string());
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "no desktop keyring"));
    ASSERT_TRUE(store->Set("QuenbyPass", Secret));
    // Reading through a separate file store shows that the value really went to the file.
    EXPECT_EQ(CreateFileSecureStore(file.string())->Get("QuenbyPass"), Secret);
  }
}

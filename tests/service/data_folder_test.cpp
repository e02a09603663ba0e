// The data folder: owner-only files and folders, no foreign folder taken over, one service per
// folder, commands beside a running service that change nothing it holds, and a certificate given
// as files.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "service/file_util.h"
#include "tests/service/service_fixture.h"

namespace golf::service::test {
namespace {

// Gives the permission bits alone, with the file type masked off.
unsigned Mode(const std::filesystem::path& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 0777;
}

// Runs a golf-service command with the text on its standard input; its exit status and output
// (standard error included).
std::pair<int, std::string> RunCommand(const std::string& arguments, const std::string& input) {
  // Both texts pass through the shell inside single quotes, so neither the input nor a path in the
  // arguments may contain one. The status of a pipeline is that of its last command, here the
  // service program and not printf.
  const std::string command =
      "printf '%s\\n' '" + input + "' | '" + std::string(GOLF_SERVICE_EXECUTABLE) + "' " + arguments + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  std::string output;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  const int status = ::pclose(pipe);
  // -1 stands for a command that was ended by a signal, which no real exit status can equal.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

class DataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/golf-data-folder-XXXXXX";
    root_ = ::mkdtemp(pattern);
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  // The services a test opens share one manual clock, so they agree on the time, and it moves only
  // when told to.
  ServiceOptions Options(const std::filesystem::path& dir) const {
    ServiceOptions options;
    options.dataDir = dir;
    options.sntpPort = -1;
    options.clock = clock_;
    return options;
  }

  std::filesystem::path root_;
  std::shared_ptr<ManualClock> clock_ = std::make_shared<ManualClock>(1700000000);
};

TEST_F(DataFolderTest, EverythingTheServiceCreatesIsOwnerOnly) {
  // Neither "new" nor "data" exists yet, so the service has to create the parent folder too.
  const auto dir = root_ / "new" / "data";
  {
    Service service(Options(dir));
    service.Start();
    GameClient client(service);
    client.Login(client.Guest());  // the database writes, so its side files exist
    // The empty name stands for the data folder itself.
    const struct {
      const char* name;
      unsigned mode;
    } expected[] = {{"", 0700},
                    {"files", 0700},
                    {"tls", 0700},
                    {"tls/cert.pem", 0600},
                    {"tls/key.pem", 0600},
                    {"service.db", 0600},
                    {"service.db-wal", 0600},
                    {"service.db-shm", 0600},
                    {"service.json", 0600},
                    {"service.key", 0600},
                    {"game-config.json", 0600},
                    {"service.lock", 0600}};
    // Checked while the service is still open, since SQLite deletes the -wal and -shm files when
    // the last connection closes.
    for (const auto& e : expected) EXPECT_EQ(Mode(dir / e.name), e.mode) << e.name;
  }

  // An existing empty folder is used with the mode its owner gave it.
  const auto shared = root_ / "shared";
  std::filesystem::create_directory(shared);
  ::chmod(shared.c_str(), 0750);
  // Constructing the service is enough to set up the folder, so it is not started here.
  Service service(Options(shared));
  EXPECT_EQ(Mode(shared), 0750u);
}

TEST_F(DataFolderTest, FolderHoldingOtherThingsIsRefusedAndLeftAsItIs) {
  const auto dir = root_ / "documents";
  std::filesystem::create_directory(dir);
  ::chmod(dir.c_str(), 0755);
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the service looks at the folder.
  std::ofstream(dir / "notes.txt") << "mine";
  // Written as try and catch instead of EXPECT_THROW because the message is checked too.
  try {
    Service service(Options(dir));
    FAIL() << "a foreign folder was taken";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("is not empty and is not a golf-service data folder"), std::string::npos)
        << e.what();
  }
  EXPECT_EQ(Mode(dir), 0755u);
  // Still one entry: the refusal must come before a lock, key or settings file is written.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
}

TEST_F(DataFolderTest, OneServicePerFolder) {
  const auto dir = root_ / "data";
  // Held by pointer so that the test can close it midway and free the folder.
  auto first = std::make_unique<Service>(Options(dir));
  first->Start();
  try {
    Service second(Options(dir));
    FAIL() << "a second service opened the folder";
  } catch (const std::runtime_error& e) {
    // Both services live in this test process, so the lock has to conflict within a single
    // process, and the pid in the message is our own.
    EXPECT_NE(std::string(e.what()).find("is in use by another golf-service (process " + std::to_string(::getpid()) + ")"),
              std::string::npos)
        << e.what();
  }
  first.reset();
  // Destroying the first service releases the folder. The lock file may still be there, so its
  // mere presence must not count as in use.
  EXPECT_NO_THROW(Service again(Options(dir)));
}

TEST_F(DataFolderTest, CommandsBesideARunningServiceRenewNothingItHolds) {
  const auto dir = root_ / "data";
  auto service = std::make_unique<Service>(Options(dir));
  service->Start();
  // Settings edited while it runs: a command that opened the folder as its owner would now make a
  // new certificate for the new host names.
  json settings = json::parse(ReadFile(dir / "service.json"));
  settings["hostSuffix"] = "other.localhost";
  WritePrivateFile(dir / "service.json", settings.dump(2));
  // The files as the running service loaded them, to be compared byte for byte after each command.
  const std::string cert = ReadFile(dir / "tls" / "cert.pem"), key = ReadFile(dir / "tls" / "key.pem");

  const struct {
    const char* arguments;
    const char* printed;
  } commands[] = {{"user add mod", "moderator mod added"}, {"client-settings", "TrustedCertificatePath"}};
  for (const auto& c : commands) {
    // The second argument reaches the program as a line on standard input, which is where "user
    // add" takes the password from.
    auto [status, output] = RunCommand("--data '" + dir.string() + "' " + c.arguments, "password-of-mod");
    EXPECT_EQ(status, 0) << c.arguments << ": " << output;
    EXPECT_NE(output.find(c.printed), std::string::npos) << output;
    // The command has to say that it found the folder in use. RunCommand merges standard error
    // into the output, so the notice is found on either stream.
    EXPECT_NE(output.find("a running service holds"), std::string::npos) << output;
    EXPECT_EQ(ReadFile(dir / "tls" / "cert.pem"), cert) << c.arguments;
    EXPECT_EQ(ReadFile(dir / "tls" / "key.pem"), key) << c.arguments;
  }
  // The moderator added beside the service signs in on it.
  GameClient client(*service);
  // The service was not restarted, so it must look the moderator up in the shared database and not
  // in a list read at start-up.
  EXPECT_FALSE(client.Moderator("mod", "password-of-mod").identityId.empty());

  // Once the service has stopped, the folder's owner may renew again.
  service.reset();
  // The same command that left the files alone above now opens the folder as its owner, and the
  // edited host suffix makes it write a new certificate.
  auto [status, output] = RunCommand("--data '" + dir.string() + "' client-settings", "");
  EXPECT_EQ(status, 0) << output;
  EXPECT_NE(ReadFile(dir / "tls" / "cert.pem"), cert);
}

TEST_F(DataFolderTest, CertificateGivenAsFilesIsSharedAndNeverReplaced) {
  // Opened and closed at once, just to have a valid certificate and key made.
  const auto first = root_ / "first";
  { Service service(Options(first)); }
  const auto certFile = root_ / "cert.pem", keyFile = root_ / "key.pem";
  std::filesystem::copy_file(first / "tls" / "cert.pem", certFile);
  std::filesystem::copy_file(first / "tls" / "key.pem", keyFile);

  // The files lie outside this data folder, as they would when several services share one
  // certificate.
  ServiceOptions options = Options(root_ / "second");
  options.certificateFile = certFile;
  options.keyFile = keyFile;
  Service service(options);
  service.Start();
  EXPECT_EQ(service.CertificatePem(), ReadFile(certFile));
  EXPECT_EQ(service.CertificatePath(), certFile);
  // No folder of its own for certificates is made, so there is no second pair that could be used
  // by mistake.
  EXPECT_FALSE(std::filesystem::exists(root_ / "second" / "tls"));
  GameClient client(service);
  EXPECT_EQ(client.GraphQl(client.Guest(), "query { val: timestamp }").status, 200);

  // A new folder is needed here: "second" is still held by the running service, and the
  // constructor would then throw for that reason and not for the missing key.
  options.dataDir = root_ / "third";
  options.keyFile.clear();
  EXPECT_THROW(Service unmatched(options), std::runtime_error);
}

}  // namespace
}  // namespace golf::service::test

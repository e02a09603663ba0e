/*
 * Runs a private PostgreSQL server for tests in its own folder under /tmp, reached through a Unix
 * socket there, and hands out numbered databases. The constructor copies a shared template
 * cluster, adjusts its configuration and starts the server. A detached watchdog process, started
 * before the server, waits on a pipe whose write end this program holds. When that end closes,
 * through the destructor or the program's death, the watchdog stops the server and deletes the
 * folder.
 */
#include "tests/support/postgres_server.h"

#include <fcntl.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "service/storage/postgres_connection.h"

extern char** environ;

namespace golf::test {
namespace {

namespace fs = std::filesystem;

fs::path BinDir() {
  // The environment variable wins over the compiled-in folder; an empty one counts as unset.
  if (const char* dir = std::getenv("GOLF_POSTGRES_BIN_DIR"); dir && *dir) return dir;
#ifdef GOLF_POSTGRES_BIN_DIR
  return GOLF_POSTGRES_BIN_DIR;
#else
  return "/usr/lib/postgresql/15/bin";
#endif
}

bool IsRoot() { return ::geteuid() == 0; }

// initdb and the server refuse to run as root; as root they run as the package's user.
std::vector<std::string> AsServerUser(std::vector<std::string> argv) {
  if (IsRoot()) argv.insert(argv.begin(), {"/usr/sbin/runuser", "-u", "postgres", "--"});
  return argv;
}

void GiveToServerUser(const fs::path& path) {
  if (!IsRoot()) return;
  const passwd* user = ::getpwnam("postgres");
  if (!user) throw std::runtime_error("there is no user postgres to run the PostgreSQL server (scripts/bootstrap installs it)");
  if (::chown(path.c_str(), user->pw_uid, user->pw_gid) != 0) {
    throw std::runtime_error("cannot give " + path.string() + " to the user postgres");
  }
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The pointers lead into argv's strings, so argv must outlive the result and stay unchanged.
std::vector<char*> ArgvOf(std::vector<std::string>& argv) {
  std::vector<char*> out;
  for (auto& a : argv) out.push_back(a.data());
  out.push_back(nullptr);
  return out;
}

// Runs a program with its output appended to log; throws with that output when it fails.
void Run(std::vector<std::string> argv, const fs::path& log) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  auto args = ArgvOf(argv);
  pid_t pid = -1;
  const int rc = ::posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  if (rc == 0) ::waitpid(pid, &status, 0);
  // Death by a signal counts as failure too, not just a nonzero exit code.
  if (rc != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    // Behind "runuser -u postgres --" the real program is at index 4.
    const std::string& program = argv[0] == "/usr/sbin/runuser" ? argv[4] : argv[0];
    throw std::runtime_error(program + " failed; its output:\n" + ReadText(log));
  }
}

fs::path NewFolder(const std::string& prefix) {
  std::string pattern = "/tmp/" + prefix + "-XXXXXX";
  // mkdtemp creates the folder with mode 0700, which the template check below relies on.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a folder in /tmp");
  GiveToServerUser(pattern);
  return pattern;
}

// An initialised cluster to copy: initdb costs about 2 s, a copy a tenth of that. Programs that
// race to make it each make their own and the first rename wins.
fs::path TemplateCluster() {
  const fs::path bin = BinDir();
  // For user 0 and /usr/lib/postgresql/15/bin the name ends in "-0-15", so users and server
  // versions don't share a template.
  const fs::path shared = "/tmp/golf-postgres-template-" + std::to_string(::geteuid()) + "-" +
                          bin.parent_path().filename().string();
  struct stat info {};
  if (::lstat(shared.c_str(), &info) == 0) {
    const passwd* user = IsRoot() ? ::getpwnam("postgres") : nullptr;
    const uid_t owner = user ? user->pw_uid : ::geteuid();
    // lstat doesn't follow links, so a symbolic link fails the directory test. The mask wants no
    // group or other access: 0700 passes, 0750 doesn't.
    if (!S_ISDIR(info.st_mode) || info.st_uid != owner || (info.st_mode & 077) != 0) {
      throw std::runtime_error(shared.string() + " is not a PostgreSQL template this program made; remove it");
    }
    return shared / "data";
  }
  const fs::path fresh = NewFolder("golf-postgres-template-new");
  Run(AsServerUser({(bin / "initdb").string(), "-D", (fresh / "data").string(), "-A", "trust", "-U", "golf", "-N",
                    "-E", "UTF8", "--locale=C"}),
      fresh / "initdb.log");
  // A rename onto a filled folder fails, so the loser of a race deletes its own copy and uses the
  // winner's.
  if (::rename(fresh.c_str(), shared.c_str()) != 0) fs::remove_all(fresh);
  return shared / "data";
}

}  // namespace

void PostgresServer::Watchdog::Start(const fs::path& dir) {
  const fs::path bin = BinDir();
  std::vector<std::string> stop =
      AsServerUser({(bin / "pg_ctl").string(), "-D", (dir / "data").string(), "-m", "immediate", "-w", "stop"});
  std::vector<std::string> remove = {"/bin/rm", "-rf", dir.string()};
  // Built before the fork, because allocating memory in the child is not async-signal-safe.
  auto stopArgs = ArgvOf(stop), removeArgs = ArgvOf(remove);
  int trigger[2], done[2];
  // Close-on-exec keeps the server and other started programs from inheriting the trigger's write
  // end, which would hold the pipe open after this program ends.
  if (::pipe2(trigger, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  if (::pipe2(done, O_CLOEXEC) != 0) {
    ::close(trigger[0]);
    ::close(trigger[1]);
    throw std::runtime_error("pipe failed");
  }
  const pid_t child = ::fork();
  if (child == 0) {
    // Only async-signal-safe calls from here: the program may have other threads.
    ::setsid();
    // The middle process exits at once and is reaped by the parent below, leaving the watchdog in
    // a session of its own, away from the terminal's signals.
    if (::fork() != 0) ::_exit(0);
    ::dup2(trigger[0], STDIN_FILENO);
    ::dup2(done[1], 3);
    const int quiet = ::open("/dev/null", O_WRONLY);
    ::dup2(quiet, STDOUT_FILENO);
    ::dup2(quiet, STDERR_FILENO);
    ::close_range(4, ~0U, 0);
    char buffer[16];
    // Nothing is ever written, so read returns 0 once the last write end closes. The watchdog's
    // own copy went with close_range above; otherwise this would wait forever.
    for (ssize_t n = 1; n != 0;) {
      n = ::read(STDIN_FILENO, buffer, sizeof buffer);
      if (n < 0 && errno != EINTR) break;
    }
    // execv replaces its process, so pg_ctl runs in a child and the watchdog remains to remove the
    // folder, even if stopping failed.
    const pid_t stopper = ::fork();
    if (stopper == 0) {
      ::execv(stopArgs[0], stopArgs.data());
      ::_exit(127);
    }
    int status = 0;
    if (stopper > 0) ::waitpid(stopper, &status, 0);
    // fd 3 stays open through rm, so the program sees "done" only once the folder is gone.
    ::execv(removeArgs[0], removeArgs.data());
    ::_exit(127);
  }
  ::close(trigger[0]);
  ::close(done[1]);
  if (child < 0) {
    ::close(trigger[1]);
    ::close(done[0]);
    throw std::runtime_error("fork failed");
  }
  ::waitpid(child, nullptr, 0);
  trigger_ = trigger[1];
  done_ = done[0];
}

// Closing the trigger starts the cleanup; the read then blocks until the watchdog's rm has ended.
PostgresServer::Watchdog::~Watchdog() {
  if (trigger_ < 0) return;
  ::close(trigger_);
  char buffer[16];
  for (ssize_t n = 1; n != 0;) {
    n = ::read(done_, buffer, sizeof buffer);
    if (n < 0 && errno != EINTR) break;
  }
  ::close(done_);
}

PostgresServer::PostgresServer(Options options) {
  const fs::path cluster = TemplateCluster();
  dir_ = NewFolder("golf-postgres");
  // Comes before the copy and the start, so if either throws, destroying watchdog_ still cleans
  // up.
  watchdog_.Start(dir_);
  const fs::path data = dir_ / "data";
  // -a keeps owner and mode, which the server checks on its data folder.
  Run(AsServerUser({"/bin/cp", "-a", cluster.string(), data.string()}), dir_ / "copy.log");
  {
    // Appended because the last value of a setting wins. The block closes the file before the
    // server reads it.
    std::ofstream conf(data / "postgresql.conf", std::ios::app);
    conf << "\nunix_socket_directories = '" << dir_.string() << "'\n"
         << "listen_addresses = ''\n"
         << "max_connections = " << options.maxConnections << "\n";
    if (!options.durable) conf << "fsync = off\nsynchronous_commit = off\nfull_page_writes = off\nshared_buffers = 32MB\n";
  }
  const fs::path log = dir_ / "server.log";
  // -w waits until the server accepts connections, for up to 60 seconds; after that Run throws.
  Run(AsServerUser({(BinDir() / "pg_ctl").string(), "-D", data.string(), "-l", log.string(), "-w", "-t", "60", "start"}),
      dir_ / "pg_ctl.log");
}

PostgresServer::~PostgresServer() = default;

// Starts on first use and is stopped when the program's static objects are destroyed.
PostgresServer& PostgresServer::Shared() {
  static PostgresServer server;
  return server;
}

// The host is the socket folder, as the server listens on no network address.
std::string PostgresServer::Url(const std::string& database) const {
  return "postgresql:///" + database + "?host=" + dir_.string() + "&user=golf";
}

std::string PostgresServer::NewDatabase() {
  const std::string name = "golf_" + std::to_string(++databases_);
  // Connects to the postgres database, since a statement needs an existing one to run in.
  golf::service::PostgresConnection(Url("postgres")).Execute("CREATE DATABASE " + name);
  return Url(name);
}

void PostgresServer::DropDatabase(const std::string& url) {
  const std::string prefix = "postgresql:///";
  const std::string name = url.substr(prefix.size(), url.find('?') - prefix.size());
  // The name goes into the statement: only names NewDatabase makes pass.
  const bool ours = url.rfind(prefix, 0) == 0 && name.size() > 5 && name.rfind("golf_", 0) == 0 &&
                    name.find_first_not_of("0123456789", 5) == std::string::npos;
  if (!ours) throw std::invalid_argument(url + " is not a database of this server");
  // FORCE ends sessions still open on the database, which would otherwise block the drop.
  golf::service::PostgresConnection(Url("postgres")).Execute("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
}

}  // namespace golf::test

#pragma once
// A PostgreSQL server of a test (or benchmark) program's own: a cluster in a temporary folder,
// reached only through a Unix socket in that folder, so parallel programs never collide on a
// port. As root the server runs as the "postgres" user (initdb refuses root). A watchdog process
// stops the server and removes the folder when this object goes, or when the program dies
// without running its destructors.
//
//   auto& server = golf::test::PostgresServer::Shared();   // started on first use
//   std::string url = server.NewDatabase();                // postgresql:///golf_1?host=...
#include <atomic>
#include <filesystem>
#include <string>

namespace golf::test {

class PostgresServer {
 public:
  struct Options {
    // Off: the server skips fsync. A test kills service processes, never the machine, so it
    // loses nothing; a benchmark keeps it on to measure what a deployment pays.
    bool durable = false;
    int maxConnections = 300;
  };

  // Throws std::runtime_error with the server's log when it cannot start.
  explicit PostgresServer(Options options);
  PostgresServer() : PostgresServer(Options{}) {}
  ~PostgresServer();
  PostgresServer(const PostgresServer&) = delete;
  PostgresServer& operator=(const PostgresServer&) = delete;

  // The program's one server, started on first use and stopped when the program ends.
  static PostgresServer& Shared();

  // The URL of a new, empty database on this server.
  std::string NewDatabase();
  // Drops a database NewDatabase made, ending its connections first.
  void DropDatabase(const std::string& url);
  std::string Url(const std::string& database) const;
  const std::filesystem::path& Folder() const { return dir_; }

 private:
  // Stops the server and removes its folder once its trigger closes: by the destructor, or by the
  // kernel when the program dies. It runs detached, so nothing that ends this program's process
  // tree ends it first.
  class Watchdog {
   public:
    void Start(const std::filesystem::path& dir);
    ~Watchdog();

   private:
    int trigger_ = -1;
    int done_ = -1;
  };

  std::filesystem::path dir_;
  Watchdog watchdog_;
  std::atomic<int> databases_{0};
};

}  // namespace golf::test

#pragma once
// The local game service, in-process: one TLS listener on loopback for the identity pool, the user
// pool, the GraphQL game API and the static route/data host (routed by Host and X-Amz-Target),
// plus SNTP on UDP. Host names are listed in service_config.h.
//
//   golf::service::ServiceOptions options;
//   options.dataDir = dir;                       // created when missing
//   options.clock = std::make_shared<golf::service::ManualClock>(1700000000);
//   golf::service::Service service(options);     // binds now; port 0 picks a free port
//   service.Start();
//   service.Port(); service.CertificatePem(); service.AddModerator("mod", "password");
#include <filesystem>
#include <memory>
#include <string>

#include "service/clock.h"
#include "service/service_config.h"

namespace golf::service {

struct ServiceOptions {
  std::filesystem::path dataDir;
  std::string address = "127.0.0.1";
  int port = 0;                  // TLS listener; 0 picks a free port
  int sntpPort = 0;              // 0 picks a free port; -1 runs no SNTP server
  bool listen = true;            // false: only open the data folder (for account maintenance)
  // The database (see service/storage/storage.h); empty: sqlite:<dataDir>/service.db.
  std::string databaseUrl;
  // A file holding the 32-byte master key (64 hexadecimal digits) that derives the grants' secret
  // keys, the ID-token key and the sign-in secrets; every process serving one database needs the
  // same. Empty: <dataDir>/service.key, generated on first start.
  std::filesystem::path masterKeyFile;
  // A certificate and key (PEM files) to serve with instead of the one generated in the data folder,
  // so several processes can share one; both or neither.
  std::filesystem::path certificateFile;
  std::filesystem::path keyFile;
  std::shared_ptr<Clock> clock;  // null: the system clock
};

class Service {
 public:
  // Opens (or creates) the data folder, its configuration, certificate and database, and binds the
  // sockets. Throws std::runtime_error with a readable message when anything is unusable, when the
  // folder is neither empty nor a service data folder, and, when listening, when another service
  // runs on the folder. Opened without listening beside a running service, it creates and renews
  // nothing in the folder.
  explicit Service(ServiceOptions options);
  ~Service();
  Service(const Service&) = delete;
  Service& operator=(const Service&) = delete;

  // Serves on background threads until Stop().
  void Start();
  // Stops accepting, closes connections that are not being answered, lets the answers being made be
  // written, and returns; then another service may open the data folder. Safe to call more than once.
  void Stop();
  // Blocks until Stop() has finished.
  void Wait();

  const std::string& Address() const;
  int Port() const;
  int SntpPort() const;  // -1 without SNTP
  const std::string& CertificatePem() const;
  const std::filesystem::path& CertificatePath() const;
  const std::filesystem::path& DataDir() const;
  const ServiceConfig& Config() const;
  Clock& GetClock() const;

  // A moderator account in the user pool; false when the login exists already. Throws
  // std::invalid_argument for a login or password the pool does not accept.
  bool AddModerator(const std::string& login, const std::string& password);
  // Deletes an identity with its grants and profile; false when unknown.
  bool DeleteIdentity(const std::string& identityId);
  // The values a client's settings file needs to reach this service (JSON text). It holds the
  // moderator app client's secret, which the client must know anyway.
  std::string ClientSettingsJson() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace golf::service

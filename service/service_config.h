#pragma once
// The service's own settings, kept in <data folder>/service.json (created with defaults on first
// start; secrets in it are generated then, and the file is readable by its owner only).
//
// Host names the service answers (all on its one TLS listener; clients connect every one of them
// to the listener's loopback address and port and keep the URL host, Host header and SNI):
//   identity pool        https://cognito-identity.<region>.<hostSuffix>/
//   user pool            https://cognito-idp.<region>.<hostSuffix>/
//   game API (GraphQL)   https://<apiId>.appsync-api.<region>.<hostSuffix>/graphql
//   route configuration  https://static.<hostSuffix>/route/<name>.json
//   data files           https://static.<hostSuffix>/files/<file name>
// With the defaults: region "local-1", hostSuffix "golf.localhost", apiId "golfapi", so the game API
// host has the five labels of an AppSync host with the region third. The user pool's provider name
// for identity-pool logins is "cognito-idp.<region>.<hostSuffix>/<userPoolId>".
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace golf::service {

struct ServiceConfig {
  std::string region = "local-1";
  std::string hostSuffix = "golf.localhost";
  std::string apiId = "golfapi";
  std::string identityPoolId;   // "<region>:<uuid>", generated on first start
  std::string userPoolId;       // "<region>_<pool name>"
  std::string appClientId = "golfmoderatorclient";
  std::string appClientSecret;  // generated on first start; empty means an app client without secret
  std::int64_t credentialLifetimeSeconds = 3600;
  std::int64_t tokenLifetimeSeconds = 3600;
  std::int64_t signatureSkewSeconds = 300;
  std::vector<std::string> routes{"development", "store"};
  std::vector<std::string> withdrawnRoutes;
  std::size_t maxBodyBytes = 256 * 1024;
  std::size_t maxHeaderBytes = 16 * 1024;
  std::size_t threads = 64;   // run the requests' work (which may wait on the database)
  std::size_t ioThreads = 2;  // run every connection; idle ones cost no thread
  // The listener closes a connection that takes longer than these (milliseconds).
  std::int64_t handshakeTimeoutMs = 10000;
  std::int64_t headerTimeoutMs = 10000;
  std::int64_t bodyTimeoutMs = 30000;
  std::int64_t keepAliveTimeoutMs = 60000;
  std::int64_t writeTimeoutMs = 30000;

  std::string IdentityHost() const;
  std::string UserPoolHost() const;
  std::string AppsyncHost() const;
  std::string StaticHost() const;
  std::string ProviderName() const;  // key of a user-pool login in an identity-pool Logins map
  std::string PoolName() const;      // the user-pool id without its region
  // Every host name the TLS certificate must cover.
  std::vector<std::string> HostNames() const;

  // Loads <dataDir>/service.json, creating it (with fresh secrets) when absent. Throws
  // std::runtime_error with a readable message on a malformed file.
  static ServiceConfig LoadOrCreate(const std::filesystem::path& dataDir);
};

}  // namespace golf::service

/*
 * Produces the service's settings from service.json and derives host and pool names from them. On
 * first start the struct's defaults are completed with pool ids and a random secret and written
 * out; afterwards the file's values are laid over the same defaults. Both paths run the same
 * checks, so a returned configuration has passed them. An existing file is only read, so edits
 * made by hand stay as they are.
 */
#include "service/service_config.h"

#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "service/crypto.h"
#include "service/file_util.h"

namespace golf::service {

std::string ServiceConfig::IdentityHost() const { return "cognito-identity." + region + "." + hostSuffix; }
std::string ServiceConfig::UserPoolHost() const { return "cognito-idp." + region + "." + hostSuffix; }
std::string ServiceConfig::AppsyncHost() const { return apiId + ".appsync-api." + region + "." + hostSuffix; }
std::string ServiceConfig::StaticHost() const { return "static." + hostSuffix; }
std::string ServiceConfig::ProviderName() const { return UserPoolHost() + "/" + userPoolId; }

// Takes the text between the first and second underscore, or up to the end when there is only one:
// "local-1_GolfMods" gives "GolfMods". An id without an underscore comes back whole.
std::string ServiceConfig::PoolName() const {
  auto first = userPoolId.find('_');
  if (first == std::string::npos) return userPoolId;
  auto second = userPoolId.find('_', first + 1);
  return userPoolId.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
}

// A TLS wildcard stands for one label only, so each depth needs its own entry: "*.golf.localhost"
// covers static.golf.localhost but not cognito-idp.local-1.golf.localhost.
std::vector<std::string> ServiceConfig::HostNames() const {
  return {IdentityHost(), UserPoolHost(), AppsyncHost(), StaticHost(),
          "*." + region + "." + hostSuffix, "*.appsync-api." + region + "." + hostSuffix, "*." + hostSuffix,
          "localhost"};
}

namespace {

// Throws at the first broken rule. The region comes first because the pool id checks below use it
// as a prefix and rely on it holding neither ':' nor '_'.
void Validate(const ServiceConfig& c) {
  const std::regex label("[a-z0-9]([a-z0-9-]*[a-z0-9])?");
  const std::regex dotted("[a-z0-9]([a-z0-9-]*[a-z0-9])?(\\.[a-z0-9]([a-z0-9-]*[a-z0-9])?)*");
  auto fail = [](const std::string& what) { throw std::runtime_error("service.json: " + what); };
  if (!std::regex_match(c.region, label)) fail("region must be one lower-case host label");
  if (!std::regex_match(c.apiId, label)) fail("apiId must be one lower-case host label");
  if (!std::regex_match(c.hostSuffix, dotted) || c.hostSuffix.find('.') == std::string::npos) {
    fail("hostSuffix must be a host name of two labels or more");
  }
  // rfind with position 0 is a prefix test. For region "local-1" the id must be longer than 8
  // characters, which refuses a bare "local-1:", and a second colon is refused too.
  if (c.identityPoolId.rfind(c.region + ":", 0) != 0 || c.identityPoolId.size() <= c.region.size() + 1 ||
      c.identityPoolId.find(':', c.region.size() + 1) != std::string::npos) {
    fail("identityPoolId must be \"<region>:<id>\"");
  }
  // PoolName() is empty for "local-1_" and for "local-1__x", so both are refused.
  if (c.userPoolId.rfind(c.region + "_", 0) != 0 || c.PoolName().empty()) fail("userPoolId must be \"<region>_<name>\"");
  if (c.appClientId.empty()) fail("appClientId must not be empty");
  if (c.credentialLifetimeSeconds <= 0 || c.tokenLifetimeSeconds <= 0 || c.signatureSkewSeconds <= 0) {
    fail("lifetimes and skew must be positive");
  }
  const std::regex routeName("[A-Za-z0-9][A-Za-z0-9_-]*");
  for (const auto& r : c.routes) {
    if (!std::regex_match(r, routeName)) fail("route names are letters, digits, '-' and '_'");
  }
  if (c.maxBodyBytes < 1024) fail("maxBodyBytes must be at least 1024");
  if (c.maxHeaderBytes < 1024) fail("maxHeaderBytes must be at least 1024");
  if (c.threads < 2) fail("threads must be at least 2");
  if (c.ioThreads < 1) fail("ioThreads must be at least 1");
  for (auto ms : {c.handshakeTimeoutMs, c.headerTimeoutMs, c.bodyTimeoutMs, c.keepAliveTimeoutMs, c.writeTimeoutMs}) {
    if (ms <= 0) fail("time-outs must be positive");
  }
}

// The keys must match those read in LoadOrCreate; a field added here alone would be written but
// ignored on the next start.
nlohmann::json ToJson(const ServiceConfig& c) {
  return {{"region", c.region},
          {"hostSuffix", c.hostSuffix},
          {"apiId", c.apiId},
          {"identityPoolId", c.identityPoolId},
          {"userPoolId", c.userPoolId},
          {"appClientId", c.appClientId},
          {"appClientSecret", c.appClientSecret},
          {"credentialLifetimeSeconds", c.credentialLifetimeSeconds},
          {"tokenLifetimeSeconds", c.tokenLifetimeSeconds},
          {"signatureSkewSeconds", c.signatureSkewSeconds},
          {"routes", c.routes},
          {"withdrawnRoutes", c.withdrawnRoutes},
          {"maxBodyBytes", c.maxBodyBytes},
          {"maxHeaderBytes", c.maxHeaderBytes},
          {"threads", c.threads},
          {"ioThreads", c.ioThreads},
          {"handshakeTimeoutMs", c.handshakeTimeoutMs},
          {"headerTimeoutMs", c.headerTimeoutMs},
          {"bodyTimeoutMs", c.bodyTimeoutMs},
          {"keepAliveTimeoutMs", c.keepAliveTimeoutMs},
          {"writeTimeoutMs", c.writeTimeoutMs}};
}

// Leaves out untouched when the key is absent, which is how defaults survive. A value of the wrong
// JSON type throws, and LoadOrCreate catches that.
template <typename T>
void Read(const nlohmann::json& j, const char* key, T& out) {
  if (j.contains(key)) out = j.at(key).get<T>();
}

}  // namespace

ServiceConfig ServiceConfig::LoadOrCreate(const std::filesystem::path& dataDir) {
  const auto path = dataDir / "service.json";
  ServiceConfig c;
  if (!std::filesystem::exists(path)) {
    // Both ids embed the region, so changing the region in the file later means changing them as
    // well, or Validate refuses the file.
    c.identityPoolId = c.region + ":" + crypto::RandomUuid();
    c.userPoolId = c.region + "_GolfMods";
    c.appClientSecret = crypto::RandomText(48, "abcdefghijklmnopqrstuvwxyz0123456789");
    Validate(c);
    WritePrivateFile(path, ToJson(c).dump(2) + "\n");
    return c;
  }
  auto text = ReadFile(path);
  // The false argument turns parse exceptions off, so broken text yields a discarded value. Valid
  // JSON such as [] is caught by the object test.
  auto j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) throw std::runtime_error(path.string() + ": not a JSON object");
  try {
    Read(j, "region", c.region);
    Read(j, "hostSuffix", c.hostSuffix);
    Read(j, "apiId", c.apiId);
    Read(j, "identityPoolId", c.identityPoolId);
    Read(j, "userPoolId", c.userPoolId);
    Read(j, "appClientId", c.appClientId);
    Read(j, "appClientSecret", c.appClientSecret);
    Read(j, "credentialLifetimeSeconds", c.credentialLifetimeSeconds);
    Read(j, "tokenLifetimeSeconds", c.tokenLifetimeSeconds);
    Read(j, "signatureSkewSeconds", c.signatureSkewSeconds);
    Read(j, "routes", c.routes);
    Read(j, "withdrawnRoutes", c.withdrawnRoutes);
    Read(j, "maxBodyBytes", c.maxBodyBytes);
    Read(j, "maxHeaderBytes", c.maxHeaderBytes);
    Read(j, "threads", c.threads);
    Read(j, "ioThreads", c.ioThreads);
    Read(j, "handshakeTimeoutMs", c.handshakeTimeoutMs);
    Read(j, "headerTimeoutMs", c.headerTimeoutMs);
    Read(j, "bodyTimeoutMs", c.bodyTimeoutMs);
    Read(j, "keepAliveTimeoutMs", c.keepAliveTimeoutMs);
    Read(j, "writeTimeoutMs", c.writeTimeoutMs);
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error(path.string() + ": " + e.what());
  }
  // An existing file gets no generated values: {} leaves identityPoolId empty and fails here.
  Validate(c);
  return c;
}

}  // namespace golf::service

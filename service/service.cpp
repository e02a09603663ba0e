/*
 * Assembles the game service from its data folder and directs requests to its parts. The
 * constructor opens the folder, loads or creates settings and keys, opens the database and builds
 * the handlers on top of them; Start then begins serving and Stop ends it. The listener hands a
 * request to Impl::Route, which picks the handler by host name, and GraphQL calls must pass
 * signature verification first. The handlers share one database, one clock and one configuration,
 * all owned by Impl. A service opened without listening has the same parts but no listener, for
 * commands that only maintain the folder.
 */
#include "service/service.h"

#include <initializer_list>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "service/credential_store.h"
#include "service/crypto.h"
#include "service/data_folder.h"
#include "service/database.h"
#include "service/default_game_config.h"
#include "service/file_util.h"
#include "service/game_api.h"
#include "service/game_config.h"
#include "service/http_listener.h"
#include "service/http_message.h"
#include "service/id_token.h"
#include "service/identity_pool.h"
#include "service/route_files.h"
#include "service/sigv4_verifier.h"
#include "service/sntp_server.h"
#include "service/tls_certificate.h"
#include "service/user_pool.h"
#include "service/utf8.h"

namespace golf::service {
namespace {

// The file holds 64 hexadecimal digits and a line end. The ID token key is derived from this key,
// so tokens issued before the file was replaced no longer verify. A damaged file is an error and
// is not overwritten, which would change the key unnoticed.
std::string LoadOrCreateMasterKey(const std::filesystem::path& dataDir) {
  const auto path = dataDir / "service.key";
  if (std::filesystem::exists(path)) {
    // Takes the digits without the line end; a shorter file fails the size check below.
    auto key = crypto::FromHex(ReadFile(path).substr(0, 64));
    if (!key || key->size() != 32) throw std::runtime_error(path.string() + " is not a 32-byte hexadecimal key");
    return *key;
  }
  std::string key = crypto::RandomBytes(32);
  WritePrivateFile(path, crypto::ToHex(key) + "\n");
  return key;
}

// The default text is written first and then read back like an edited file, so both take the same
// path. Parse errors gain the file's path, since the parser sees just the text.
GameConfig LoadOrCreateGameConfig(const std::filesystem::path& dataDir) {
  const auto path = dataDir / "game-config.json";
  if (!std::filesystem::exists(path)) WritePrivateFile(path, DefaultGameConfigText());
  try {
    return GameConfig::Parse(ReadFile(path));
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(path.string() + ": " + e.what());
  }
}

// Reduces a Host header to the bare lower-case name: "Game.Example:8443" gives "game.example" and
// "[::1]:8443" gives "::1". A bracket that is never closed leaves the text uncut.
std::string HostWithoutPort(const std::string& host) {
  std::string h = host;
  if (!h.empty() && h.front() == '[') {
    auto close = h.find(']');
    h = close == std::string::npos ? h : h.substr(1, close - 1);
  } else if (auto colon = h.rfind(':'); colon != std::string::npos) {
    h = h.substr(0, colon);
  }
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // bytes above 127 may be as char.
  for (char& c : h) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return h;
}

std::string JsonMessage(const std::string& message) { return nlohmann::json{{"message", message}}.dump(); }

HttpAnswer JsonAnswer(int status, const std::string& message) { return {status, "application/json", JsonMessage(message), {}}; }

// Answers quote parts of the request (the host, the operation, the signing date, the path) and must
// be UTF-8, so a request whose path, query or header values are not is refused as a whole.
std::optional<HttpAnswer> RefuseInvalidText(const HttpRequest& request) {
  // The path is already decoded, so an escape such as %FF has become a raw byte by now. The JSON
  // library throws when it writes text that is not UTF-8, and this check keeps such text out of
  // the answers. The body is not looked at here.
  if (!IsValidUtf8(request.path)) return JsonAnswer(400, "The request path is not valid UTF-8");
  for (const auto& [name, value] : request.query) {
    if (!IsValidUtf8(name) || !IsValidUtf8(value)) return JsonAnswer(400, "The request query is not valid UTF-8");
  }
  for (const auto& [name, value] : request.headers) {
    if (!IsValidUtf8(name) || !IsValidUtf8(value)) return JsonAnswer(400, "A request header is not valid UTF-8");
  }
  return std::nullopt;
}

// Address and port come from the command line options, the limits from the stored configuration,
// whose times are in milliseconds.
HttpListenerSettings ListenerSettings(const ServiceOptions& options, const ServiceConfig& config) {
  HttpListenerSettings settings;
  settings.address = options.address;
  settings.port = options.port;
  settings.ioThreads = config.ioThreads;
  settings.workerThreads = config.threads;
  settings.maxBodyBytes = config.maxBodyBytes;
  settings.maxHeaderBytes = config.maxHeaderBytes;
  settings.handshakeTimeout = std::chrono::milliseconds(config.handshakeTimeoutMs);
  settings.headerTimeout = std::chrono::milliseconds(config.headerTimeoutMs);
  settings.bodyTimeout = std::chrono::milliseconds(config.bodyTimeoutMs);
  settings.keepAliveTimeout = std::chrono::milliseconds(config.keepAliveTimeoutMs);
  settings.writeTimeout = std::chrono::milliseconds(config.writeTimeoutMs);
  return settings;
}

}  // namespace

// Owns the parts in the order they depend on each other. Members are destroyed in reverse, so the
// listener and the time server go before the handlers, and those before the database and the
// folder. Handlers keep references to members such as config, so a new member belongs after
// whatever it refers to, and the object must not be copied or moved once built.
struct Service::Impl {
  ServiceOptions options;
  std::unique_ptr<DataFolder> folder;
  std::shared_ptr<Clock> clock;
  ServiceConfig config;
  std::string masterKey;
  TlsCertificate certificate;
  std::unique_ptr<Database> db;
  GameConfig gameConfig;
  std::unique_ptr<IdTokens> tokens;
  std::unique_ptr<CredentialStore> credentials;
  std::unique_ptr<IdentityPool> identityPool;
  std::unique_ptr<UserPool> userPool;
  std::unique_ptr<SigV4Verifier> verifier;
  std::unique_ptr<GameApi> gameApi;
  std::unique_ptr<RouteFiles> routeFiles;
  std::unique_ptr<HttpListener> listener;
  std::unique_ptr<SntpServer> sntp;
  int port = 0;
  // Stays -1 when the service listens without SNTP.
  int sntpPort = -1;

  // Chooses the handler by host name, since all of them share one port. The text check comes first
  // because the answers below quote the request.
  HttpAnswer Route(const HttpRequest& request) {
    if (auto refusal = RefuseInvalidText(request)) return *refusal;
    // The name is lower-case here and compared exactly, so configured host names must be
    // lower-case to match. A missing Host header gives empty text.
    const std::string host = HostWithoutPort(request.Header("Host"));
    if (host == config.IdentityHost()) return identityPool->Handle(request);
    if (host == config.UserPoolHost()) return userPool->Handle(request);
    if (host == config.StaticHost()) return routeFiles->Handle(request);
    if (host == config.AppsyncHost()) return GraphQl(request);
    return JsonAnswer(404, "No service answers for host '" + host + "'");
  }

  HttpAnswer GraphQl(const HttpRequest& request) {
    if (request.path != "/graphql" || request.method != "POST") {
      return JsonAnswer(404, "The GraphQL endpoint is POST /graphql");
    }
    Caller caller;
    try {
      // The caller's identity and login come from the verified grant, not from the request body.
      // On failure the operation is never executed.
      const CredentialGrant grant = verifier->Verify(request);
      caller = {grant.identityId, grant.login};
    } catch (const SigV4Error& e) {
      // The refusal has the shape of a GraphQL error list, so a client finds it where it looks for
      // other errors.
      nlohmann::json body = {{"errors", nlohmann::json::array({{{"errorType", e.Type()}, {"message", e.what()}}})}};
      return {e.Status(), "application/json; charset=UTF-8", body.dump(), {}};
    }
    const auto result = gameApi->Execute(request.body, caller);
    return {result.status, "application/json; charset=UTF-8", result.body, {}};
  }
};

namespace {

// What a command finds in a folder that a running service holds must be there already: it creates
// nothing there.
void RequireFiles(const DataFolder& folder, std::initializer_list<const char*> names) {
  // A process that holds the folder may create what is missing, so the check applies just to a
  // command working beside a running service.
  if (folder.Held()) return;
  for (const char* name : names) {
    if (!std::filesystem::exists(folder.Path() / name)) {
      throw std::runtime_error("the service running on " + folder.Path().string() + " has not created " + name + " yet");
    }
  }
}

}  // namespace

// The order matters: the folder comes first because it decides whether files may be created, then
// the settings and the key, then the certificate and database, and last the handlers that refer to
// all of these. An exception on the way leaves no service behind, and main prints its message.
Service::Service(ServiceOptions options) : impl_(std::make_unique<Impl>()) {
  Impl& s = *impl_;
  s.options = std::move(options);
  // Serving and maintaining ask for the folder differently; whether this process got hold of it is
  // then read from Held().
  s.folder = std::make_unique<DataFolder>(s.options.dataDir,
                                          s.options.listen ? DataFolder::Use::Serve : DataFolder::Use::Maintain);
  const DataFolder& folder = *s.folder;
  const bool held = folder.Held();
  if (!held) {
    engine::Debug::Log("golf-service: a running service holds " + folder.Path().string() +
                       "; its settings, key and certificate are used as they stand");
  }
  // Must come before the LoadOrCreate calls, which would otherwise create files in a folder that
  // belongs to another process.
  RequireFiles(folder, {"service.json", "service.key", "game-config.json", "service.db"});
  // A clock given in the options replaces the system time for tokens, credentials, signatures and
  // SNTP alike.
  s.clock = s.options.clock ? s.options.clock : std::make_shared<SystemClock>();
  s.config = ServiceConfig::LoadOrCreate(folder.Path());
  s.masterKey = LoadOrCreateMasterKey(folder.Path());
  // Either path alone enters this branch and is refused inside it, so half a pair never falls back
  // to the generated certificate without a word.
  if (!s.options.certificateFile.empty() || !s.options.keyFile.empty()) {
    if (s.options.certificateFile.empty() || s.options.keyFile.empty()) {
      throw std::runtime_error("a TLS certificate file needs its private key file, and the other way round");
    }
    s.certificate = TlsCertificate::FromFiles(s.options.certificateFile, s.options.keyFile, s.config.HostNames());
  } else {
    s.certificate = TlsCertificate::LoadOrCreate(held ? folder.Subfolder("tls") : folder.Path() / "tls",
                                                 s.config.HostNames(), held);
  }
  const auto databasePath = folder.Path() / "service.db";
  // Comes before the Database opens the same path, so that creating the file is left to the
  // folder.
  folder.CreatePrivateFile(databasePath);
  s.db = std::make_unique<Database>(databasePath);
  s.gameConfig = LoadOrCreateGameConfig(folder.Path());
  // The tokens get a key derived from the master key under a fixed label, never the master key
  // itself. Changing the label would invalidate the ID tokens already issued.
  s.tokens = std::make_unique<IdTokens>(crypto::HmacSha256(s.masterKey, "id-token-key"),
                                        "https://" + s.config.ProviderName(), s.config.appClientId,
                                        s.config.tokenLifetimeSeconds);
  s.credentials = std::make_unique<CredentialStore>(*s.db, s.masterKey, s.config.credentialLifetimeSeconds);
  s.identityPool = std::make_unique<IdentityPool>(*s.db, s.config, *s.clock, *s.tokens, *s.credentials);
  s.userPool = std::make_unique<UserPool>(*s.db, s.config, *s.clock, *s.tokens, s.masterKey);
  // Region and service name are part of what an AWS Signature Version 4 client signs, so clients
  // must sign for this region and "appsync".
  s.verifier = std::make_unique<SigV4Verifier>(*s.credentials, *s.clock, s.config.region, "appsync",
                                               s.config.signatureSkewSeconds);
  s.gameApi = std::make_unique<GameApi>(*s.db, s.gameConfig, *s.clock);
  s.routeFiles = std::make_unique<RouteFiles>(s.config, held ? folder.Subfolder("files") : folder.Path() / "files");
  if (!s.options.listen) {
    // Nothing is bound; the settings then name the ports the service is meant to use.
    s.port = s.options.port;
    // These are the ports as asked for, not as bound: a 0 stays 0 here.
    s.sntpPort = s.options.sntpPort;
    return;
  }

  // The handler keeps a reference to the Impl, which lives on the heap and keeps its address. The
  // listener exists from here on, but serving waits for Start.
  s.listener = std::make_unique<HttpListener>(ListenerSettings(s.options, s.config), s.certificate.Certificate(),
                                              s.certificate.PrivateKey(),
                                              [&s](const HttpRequest& request) { return s.Route(request); });
  // Asked back from the listener because the option may be 0, and the port it took must be the one
  // reported.
  s.port = s.listener->Port();
  // A negative port leaves SNTP out, and the null pointer is what Start and Stop test for.
  if (s.options.sntpPort >= 0) {
    s.sntp = std::make_unique<SntpServer>(*s.clock, s.options.address, s.options.sntpPort);
    s.sntpPort = s.sntp->Port();
  }
}

// Often runs after an explicit Stop, as in Serve, so the listener, the time server and the
// folder's Release must all bear a second call.
Service::~Service() { Stop(); }

// Starts the time server first, so it is up when the first client reaches the listener. Opening
// without listening and then calling this is a usage error.
void Service::Start() {
  Impl& s = *impl_;
  if (!s.listener) throw std::runtime_error("this service was opened without a listener");
  if (s.sntp) s.sntp->Start();
  s.listener->Start();
}

// The listener stops first, so requests have ended before the folder lock is given up at the end.
// Without a listener there is nothing to stop, and the folder is let go when the Impl is
// destroyed.
void Service::Stop() {
  Impl& s = *impl_;
  if (s.listener) s.listener->Stop();
  if (s.sntp) s.sntp->Stop();
  // The lock is held while the service runs; a stopped one may be followed by another.
  if (s.listener) s.folder->Release();
}

// Returns at once when the service was opened without a listener.
void Service::Wait() {
  Impl& s = *impl_;
  if (s.listener) s.listener->Wait();
}

const std::string& Service::Address() const { return impl_->options.address; }
// The bound port of a listening service, otherwise the port from the options.
int Service::Port() const { return impl_->port; }
int Service::SntpPort() const { return impl_->sntpPort; }
const std::string& Service::CertificatePem() const { return impl_->certificate.CertificatePem(); }
const std::filesystem::path& Service::CertificatePath() const { return impl_->certificate.CertificatePath(); }
const std::filesystem::path& Service::DataDir() const { return impl_->options.dataDir; }
const ServiceConfig& Service::Config() const { return impl_->config; }
Clock& Service::GetClock() const { return *impl_->clock; }

// Needs no listener, which lets the "user add" command use it beside a running service. False
// means the login was there already, as main reports it.
bool Service::AddModerator(const std::string& login, const std::string& password) {
  return impl_->userPool->AddUser(login, password);
}

bool Service::DeleteIdentity(const std::string& identityId) { return impl_->identityPool->DeleteIdentity(identityId); }

// Works without a listener, and the ports are then those from the options. The first configured
// route serves as the development one and the second as the store one: routes "dev" and "live"
// give /route/dev.json and /route/live.json. The names "development" and "store" stand in when the
// list is too short.
std::string Service::ClientSettingsJson() const {
  const ServiceConfig& c = impl_->config;
  const std::string statics = "https://" + c.StaticHost() + "/route/";
  nlohmann::json j = {{"DevelopmentRouteConfigUrl", statics + (c.routes.empty() ? "development" : c.routes.front()) + ".json"},
                      {"StoreRouteConfigUrl", statics + (c.routes.size() > 1 ? c.routes[1] : "store") + ".json"},
                      {"CognitoIdentityEndpoint", "https://" + c.IdentityHost() + "/"},
                      {"CognitoUserPoolEndpoint", "https://" + c.UserPoolHost() + "/"},
                      {"CognitoUserPoolProviderName", c.UserPoolHost() + "/"},
                      {"cognitoModeratorUserPoolId", c.userPoolId},
                      {"cognitoModeratorAppClientId", c.appClientId},
                      {"cognitoModeratorAppClientSecret", c.appClientSecret},
                      {"NtpServerHost", impl_->options.address},
                      {"NtpServerPort", SntpPort()},
                      // The client's own setting names, so the output loads as its settings file.
                      {"ServiceEndpointOverride", impl_->options.address + ":" + std::to_string(Port())},
                      {"TrustedCertificatePath", CertificatePath().string()}};
  return j.dump(2);
}

}  // namespace golf::service

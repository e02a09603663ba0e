#include "service/service.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "service/credential_store.h"
#include "service/crypto.h"
#include "service/default_game_config.h"
#include "service/file_util.h"
#include "service/game_api.h"
#include "service/game_config.h"
#include "service/http_message.h"
#include "service/id_token.h"
#include "service/identity_pool.h"
#include "service/route_files.h"
#include "service/sigv4_verifier.h"
#include "service/sntp_server.h"
#include "service/storage/storage.h"
#include "service/tls_certificate.h"
#include "service/user_pool.h"

namespace golf::service {
namespace {

std::string ReadMasterKey(const std::filesystem::path& path) {
  auto key = crypto::FromHex(ReadFile(path).substr(0, 64));
  if (!key || key->size() != 32) throw std::runtime_error(path.string() + " is not a 32-byte hexadecimal key");
  return *key;
}

// A key file given by option is shared by several processes, so it is never generated here.
std::string LoadOrCreateMasterKey(const std::filesystem::path& dataDir, const std::filesystem::path& keyFile) {
  if (!keyFile.empty()) {
    if (!std::filesystem::exists(keyFile)) throw std::runtime_error("master key file " + keyFile.string() + " does not exist");
    return ReadMasterKey(keyFile);
  }
  const auto path = dataDir / "service.key";
  if (std::filesystem::exists(path)) return ReadMasterKey(path);
  std::string key = crypto::RandomBytes(32);
  WritePrivateFile(path, crypto::ToHex(key) + "\n");
  return key;
}

GameConfig LoadOrCreateGameConfig(const std::filesystem::path& dataDir) {
  const auto path = dataDir / "game-config.json";
  if (!std::filesystem::exists(path)) WritePrivateFile(path, DefaultGameConfigText());
  try {
    return GameConfig::Parse(ReadFile(path));
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(path.string() + ": " + e.what());
  }
}

std::string HostWithoutPort(const std::string& host) {
  std::string h = host;
  if (!h.empty() && h.front() == '[') {
    auto close = h.find(']');
    h = close == std::string::npos ? h : h.substr(1, close - 1);
  } else if (auto colon = h.rfind(':'); colon != std::string::npos) {
    h = h.substr(0, colon);
  }
  for (char& c : h) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return h;
}

HttpRequest ToRequest(const httplib::Request& req) {
  HttpRequest r;
  r.method = req.method;
  r.path = req.path;
  for (const auto& [k, v] : req.params) r.query.emplace_back(k, v);
  for (const auto& [k, v] : req.headers) {
    // The server library adds the peer address as pseudo headers; they are not the client's.
    if (k == "REMOTE_ADDR" || k == "REMOTE_PORT" || k == "LOCAL_ADDR" || k == "LOCAL_PORT") continue;
    r.headers.emplace_back(k, v);
  }
  r.body = req.body;
  return r;
}

void Apply(const HttpAnswer& answer, httplib::Response& res) {
  res.status = answer.status;
  for (const auto& [k, v] : answer.headers) res.set_header(k, v);
  if (!answer.body.empty() || answer.status == 200) res.set_content(answer.body, answer.contentType);
  else res.set_header("Content-Type", answer.contentType);
}

// The server library listens with a backlog of 5, so a burst of connections waits for SYN
// retransmits; the listening socket's backlog is raised once it is bound.
class TlsServer : public httplib::SSLServer {
 public:
  using httplib::SSLServer::SSLServer;
  // stop() closes only the socket of a running listener, and a listener closes it when it ends; one
  // bound but never started (or left by a constructor that failed later) would otherwise stay open
  // and keep taking connections nobody answers.
  ~TlsServer() override {
    if (started_) return;
    const auto sock = svr_sock_.exchange(INVALID_SOCKET);
    if (sock != INVALID_SOCKET) ::close(sock);
  }
  bool Listen() {
    started_ = true;
    return listen_after_bind();
  }
  void RaiseBacklog() { ::listen(svr_sock_, SOMAXCONN); }

 private:
  std::atomic<bool> started_{false};
};

std::string JsonMessage(const std::string& message) { return nlohmann::json{{"message", message}}.dump(); }

}  // namespace

struct Service::Impl {
  ServiceOptions options;
  std::shared_ptr<Clock> clock;
  ServiceConfig config;
  std::string masterKey;
  TlsCertificate certificate;
  std::unique_ptr<Storage> storage;
  GameConfig gameConfig;
  std::unique_ptr<IdTokens> tokens;
  std::unique_ptr<CredentialStore> credentials;
  std::unique_ptr<IdentityPool> identityPool;
  std::unique_ptr<UserPool> userPool;
  std::unique_ptr<SigV4Verifier> verifier;
  std::unique_ptr<GameApi> gameApi;
  std::unique_ptr<RouteFiles> routeFiles;
  std::unique_ptr<TlsServer> server;
  std::unique_ptr<SntpServer> sntp;
  std::thread listenThread;
  int port = 0;
  int sntpPort = -1;
  std::mutex stateMutex;
  std::condition_variable stopped;
  bool running = false;

  void Route(const httplib::Request& req, httplib::Response& res) {
    const HttpRequest request = ToRequest(req);
    const std::string host = HostWithoutPort(req.get_header_value("Host"));
    if (host == config.IdentityHost()) return Apply(identityPool->Handle(request), res);
    if (host == config.UserPoolHost()) return Apply(userPool->Handle(request), res);
    if (host == config.StaticHost()) return Apply(routeFiles->Handle(request), res);
    if (host == config.AppsyncHost()) return GraphQl(request, res);
    res.status = 404;
    res.set_content(JsonMessage("No service answers for host '" + host + "'"), "application/json");
  }

  void GraphQl(const HttpRequest& request, httplib::Response& res) {
    if (request.path != "/graphql" || request.method != "POST") {
      res.status = 404;
      res.set_content(JsonMessage("The GraphQL endpoint is POST /graphql"), "application/json");
      return;
    }
    Caller caller;
    try {
      const CredentialGrant grant = verifier->Verify(request);
      caller = {grant.identityId, grant.login};
    } catch (const SigV4Error& e) {
      res.status = e.Status();
      nlohmann::json body = {{"errors", nlohmann::json::array({{{"errorType", e.Type()}, {"message", e.what()}}})}};
      res.set_content(body.dump(), "application/json; charset=UTF-8");
      return;
    }
    const auto result = gameApi->Execute(request.body, caller);
    res.status = result.status;
    res.set_content(result.body, "application/json; charset=UTF-8");
  }
};

Service::Service(ServiceOptions options) : impl_(std::make_unique<Impl>()) {
  Impl& s = *impl_;
  s.options = std::move(options);
  if (s.options.dataDir.empty()) throw std::runtime_error("no data folder given");
  std::filesystem::create_directories(s.options.dataDir);
  ::chmod(s.options.dataDir.c_str(), 0700);
  std::filesystem::create_directories(s.options.dataDir / "files");
  s.clock = s.options.clock ? s.options.clock : std::make_shared<SystemClock>();
  s.config = ServiceConfig::LoadOrCreate(s.options.dataDir);
  s.masterKey = LoadOrCreateMasterKey(s.options.dataDir, s.options.masterKeyFile);
  s.certificate = TlsCertificate::LoadOrCreate(s.options.dataDir, s.config.HostNames());
  s.storage = OpenStorage(s.options.databaseUrl.empty() ? DefaultDatabaseUrl(s.options.dataDir) : s.options.databaseUrl);
  s.storage->Migrate();
  s.gameConfig = LoadOrCreateGameConfig(s.options.dataDir);
  s.tokens = std::make_unique<IdTokens>(crypto::HmacSha256(s.masterKey, "id-token-key"),
                                        "https://" + s.config.ProviderName(), s.config.appClientId,
                                        s.config.tokenLifetimeSeconds);
  s.credentials = std::make_unique<CredentialStore>(s.storage->Identities(), s.masterKey, s.config.credentialLifetimeSeconds);
  s.identityPool = std::make_unique<IdentityPool>(s.storage->Identities(), s.storage->Moderators(), s.config, *s.clock, *s.tokens, *s.credentials);
  s.userPool = std::make_unique<UserPool>(s.storage->Moderators(), s.config, *s.clock, *s.tokens, s.masterKey);
  s.verifier = std::make_unique<SigV4Verifier>(*s.credentials, *s.clock, s.config.region, "appsync",
                                               s.config.signatureSkewSeconds);
  s.gameApi = std::make_unique<GameApi>(*s.storage, s.gameConfig, *s.clock);
  s.routeFiles = std::make_unique<RouteFiles>(s.config, s.options.dataDir / "files");
  if (!s.options.listen) {
    // Nothing is bound; the settings then name the ports the service is meant to use.
    s.port = s.options.port;
    s.sntpPort = s.options.sntpPort;
    return;
  }

  s.server = std::make_unique<TlsServer>(s.certificate.Certificate(), s.certificate.PrivateKey());
  if (!s.server->is_valid()) throw std::runtime_error("the TLS listener could not be set up");
  const std::size_t threads = s.config.threads;
  s.server->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  s.server->set_payload_max_length(s.config.maxBodyBytes);
  s.server->set_tcp_nodelay(true);
  s.server->set_keep_alive_max_count(100000);
  // An idle connection holds a worker thread (and delays a stop) for this long.
  s.server->set_keep_alive_timeout(2);
  s.server->set_read_timeout(10, 0);
  s.server->set_write_timeout(10, 0);
  auto route = [&s](const httplib::Request& req, httplib::Response& res) { s.Route(req, res); };
  s.server->Get(".*", route);
  s.server->Post(".*", httplib::Server::Handler(route));
  s.server->Put(".*", httplib::Server::Handler(route));
  s.server->Patch(".*", httplib::Server::Handler(route));
  s.server->Delete(".*", httplib::Server::Handler(route));
  s.server->Options(".*", route);
  s.server->set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
    if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
    std::string text = res.status == 413 ? "The request body is larger than the service accepts"
                                         : std::string("HTTP ") + std::to_string(res.status);
    res.set_content(JsonMessage(text), "application/json");
    return httplib::Server::HandlerResponse::Handled;
  }));
  s.server->set_exception_handler([](const httplib::Request& req, httplib::Response& res, std::exception_ptr ep) {
    std::string what = "unknown";
    try {
      std::rethrow_exception(ep);
    } catch (const std::exception& e) {
      what = e.what();
    } catch (...) {
    }
    engine::Debug::LogError("golf-service: " + req.method + " " + req.path + " failed: " + what);
    res.status = 500;
    res.set_content(JsonMessage("Internal error"), "application/json");
  });
  if (s.options.port == 0) {
    s.port = s.server->bind_to_any_port(s.options.address);
  } else {
    s.port = s.server->bind_to_port(s.options.address, s.options.port) ? s.options.port : -1;
  }
  if (s.port <= 0) {
    throw std::runtime_error("cannot listen on " + s.options.address + ":" + std::to_string(s.options.port));
  }
  s.server->RaiseBacklog();
  if (s.options.sntpPort >= 0) {
    s.sntp = std::make_unique<SntpServer>(*s.clock, s.options.address, s.options.sntpPort);
    s.sntpPort = s.sntp->Port();
  }
}

Service::~Service() { Stop(); }

void Service::Start() {
  Impl& s = *impl_;
  if (!s.server) throw std::runtime_error("this service was opened without a listener");
  {
    std::lock_guard lock(s.stateMutex);
    if (s.running || s.listenThread.joinable()) return;
    s.running = true;
  }
  if (s.sntp) s.sntp->Start();
  s.listenThread = std::thread([&s] {
    if (!s.server->Listen()) engine::Debug::LogError("golf-service: the listener stopped with an error");
    std::lock_guard lock(s.stateMutex);
    s.running = false;
    s.stopped.notify_all();
  });
  // Requests may arrive as soon as Start returns (unless the listener failed at once).
  while (!s.server->is_running()) {
    {
      std::lock_guard lock(s.stateMutex);
      if (!s.running) return;
    }
    std::this_thread::yield();
  }
}

void Service::Stop() {
  Impl& s = *impl_;
  if (s.server) s.server->stop();
  if (s.listenThread.joinable()) s.listenThread.join();
  if (s.sntp) s.sntp->Stop();
}

void Service::Wait() {
  Impl& s = *impl_;
  std::unique_lock lock(s.stateMutex);
  s.stopped.wait(lock, [&s] { return !s.running; });
}

const std::string& Service::Address() const { return impl_->options.address; }
int Service::Port() const { return impl_->port; }
int Service::SntpPort() const { return impl_->sntpPort; }
const std::string& Service::CertificatePem() const { return impl_->certificate.CertificatePem(); }
const std::filesystem::path& Service::CertificatePath() const { return impl_->certificate.CertificatePath(); }
const std::filesystem::path& Service::DataDir() const { return impl_->options.dataDir; }
const ServiceConfig& Service::Config() const { return impl_->config; }
Clock& Service::GetClock() const { return *impl_->clock; }

bool Service::AddModerator(const std::string& login, const std::string& password) {
  return impl_->userPool->AddUser(login, password);
}

bool Service::DeleteIdentity(const std::string& identityId) { return impl_->identityPool->DeleteIdentity(identityId); }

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

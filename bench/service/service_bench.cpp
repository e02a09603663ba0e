// Throughput of the local service on loopback TLS: signed "timestamp" queries from 8 keep-alive
// connections, and SRP sign-ins (InitiateAuth + RespondToAuthChallenge). The reference is a plain
// echo on the same listener with the service's settings and certificate, sent the same signed
// requests: what the listener and TLS cost without the service's work.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "service/http_listener.h"
#include "service/service.h"
#include "service/tls_certificate.h"
#include "tests/service/https_client.h"
#include "tests/service/test_sigv4_signer.h"
#include "tests/service/test_srp_client.h"

namespace {

using golf::service::Service;
using golf::service::test::HeaderList;
using golf::service::test::HttpsClient;
using golf::service::test::TestCredentials;
using nlohmann::json;

// One running service with its data directory and a set of guest credentials, shared by all
// benchmarks and threads of the process.
struct Shared {
  std::filesystem::path dir;
  std::unique_ptr<Service> service;
  TestCredentials guest;

  Shared() {
    engine::Debug::SetMinimumLevel(engine::LogLevel::Warning);
    // mkdtemp writes the final name over the X characters, so the pattern must be a writable
    // array.
    char pattern[] = "/tmp/golf-service-bench-XXXXXX";
    dir = ::mkdtemp(pattern);
    golf::service::ServiceOptions options;
    options.dataDir = dir;
    options.sntpPort = -1;
    service = std::make_unique<Service>(options);
    // Started before anything asks for the port, which the client below needs.
    service->Start();
    // BM_SrpSignIn signs in with this same name and password.
    service->AddModerator("bench", "bench password");
    HttpsClient http(service->Port(), service->CertificatePem());
    const auto& c = service->Config();
    const HeaderList headers = {{"Content-Type", "application/x-amz-json-1.1"},
                                {"X-Amz-Target", "AWSCognitoIdentityService.GetId"}};
    // Credentials take two calls: the first gives an identity id, and the second exchanges that id
    // for the keys and session token.
    auto id = json::parse(http.Send("POST", "https://" + c.IdentityHost() + "/", headers,
                                    json{{"IdentityPoolId", c.identityPoolId}}.dump()).body)["IdentityId"];
    const HeaderList credHeaders = {{"Content-Type", "application/x-amz-json-1.1"},
                                    {"X-Amz-Target", "AWSCognitoIdentityService.GetCredentialsForIdentity"}};
    auto cred = json::parse(http.Send("POST", "https://" + c.IdentityHost() + "/", credHeaders,
                                      json{{"IdentityId", id}}.dump()).body);
    // Filled by position, so the order here has to follow the fields of TestCredentials.
    guest = {cred["IdentityId"], cred["Credentials"]["AccessKeyId"], cred["Credentials"]["SecretKey"],
             cred["Credentials"]["SessionToken"], cred["Credentials"]["Expiration"]};
  }
  // The service is destroyed first, so that it no longer uses the directory when that is removed.
  ~Shared() {
    service.reset();
    std::filesystem::remove_all(dir);
  }
};

// The static is built on the first call. When eight threads arrive together one builds it and the
// others wait, and as each calls this before its loop, the start-up is not measured.
Shared& TheService() {
  static Shared shared;
  return shared;
}

// Sends the signed timestamp query as the game does, over one connection, as often as the
// benchmark asks; `answered` says whether an answer is the one expected.
template <class Answered>
void SendSignedTimestamps(benchmark::State& state, const Shared& s, HttpsClient& http, Answered answered) {
  // The body and URL are the same for every request and are built once; only the headers change.
  const auto& c = s.service->Config();
  const std::string body = json{{"query", "query { val: timestamp }"}}.dump();
  const std::string url = "https://" + c.AppsyncHost() + "/graphql";
  for (auto _ : state) {
    // Signed anew for each request with the service's own clock, so the date in the signature
    // agrees with the time the service goes by. The cost of signing is part of the measured time
    // for both the service and the echo, so it does not distort their comparison.
    auto headers = golf::service::test::SignGraphQl(s.guest, c.AppsyncHost(), "/graphql", c.region, body,
                                                    golf::service::test::FormatAmzDate(s.service->GetClock().NowSeconds()));
    auto r = http.Send("POST", url, headers, body);
    // An unexpected answer ends the run with its status and body as the message, so quick error
    // replies are not counted as throughput.
    if (!answered(r, body)) state.SkipWithError(("status " + std::to_string(r.status) + " " + r.body).c_str());
  }
  // Counted per thread; the library adds the threads' items together for the total rate.
  state.SetItemsProcessed(state.iterations());
}

void BM_SignedTimestampQuery(benchmark::State& state) {
  Shared& s = TheService();
  // Each thread has its own client, and so its own connection, made before the timing starts.
  HttpsClient http(s.service->Port(), s.service->CertificatePem());
  SendSignedTimestamps(state, s, http, [](const auto& r, const std::string&) { return r.status == 200; });
}
// Rates are taken over wall time: the threads spend much of theirs waiting for answers, which CPU
// time would leave out.
BENCHMARK(BM_SignedTimestampQuery)->Threads(8)->UseRealTime();

// The service's listener settings and certificate, with a handler that answers the body it got.
struct PlainTlsEcho {
  // Declared before the listener because the listener is built from it.
  golf::service::TlsCertificate certificate;
  std::unique_ptr<golf::service::HttpListener> listener;

  // Reads the certificate from the running service's data directory. The clients are given the
  // service's certificate to check against, so the echo has to present that same one.
  explicit PlainTlsEcho(const Shared& s)
      : certificate(golf::service::TlsCertificate::LoadOrCreate(s.dir / "tls", s.service->Config().HostNames(), false)) {
    const auto& c = s.service->Config();
    golf::service::HttpListenerSettings settings;
    // Thread counts and size limits are copied from the service's configuration, so the difference
    // in speed comes from the handler's work.
    settings.ioThreads = c.ioThreads;
    settings.workerThreads = c.threads;
    settings.maxBodyBytes = c.maxBodyBytes;
    settings.maxHeaderBytes = c.maxHeaderBytes;
    listener = std::make_unique<golf::service::HttpListener>(
        settings, certificate.Certificate(), certificate.PrivateKey(), [](const golf::service::HttpRequest& request) {
          return golf::service::HttpAnswer{200, "application/json; charset=UTF-8", request.body, {}};
        });
    listener->Start();
  }
};

void BM_PlainTlsEcho(benchmark::State& state) {
  Shared& s = TheService();
  // Static, so all eight threads share one listener. It is completed after the shared service and
  // is therefore destroyed before it.
  static PlainTlsEcho echo(s);
  // Only the port differs from the service's benchmark; the URL keeps the service's host name.
  HttpsClient http(echo.listener->Port(), s.service->CertificatePem());
  // Stricter than the service's check: the echo must also return the body unchanged.
  SendSignedTimestamps(state, s, http,
                       [](const auto& r, const std::string& body) { return r.status == 200 && r.body == body; });
}
BENCHMARK(BM_PlainTlsEcho)->Threads(8)->UseRealTime();

void BM_SrpSignIn(benchmark::State& state) {
  Shared& s = TheService();
  const auto& c = s.service->Config();
  HttpsClient http(s.service->Port(), s.service->CertificatePem());
  const std::string url = "https://" + c.UserPoolHost() + "/";
  // Both steps post to the same URL, and the target header alone selects the operation.
  auto send = [&](const char* op, const std::string& body) {
    return http.Send("POST", url,
                     {{"Content-Type", "application/x-amz-json-1.1"},
                      {"X-Amz-Target", std::string("AWSCognitoIdentityProviderService.") + op}},
                     body);
  };
  for (auto _ : state) {
    // A new client for every sign-in, so each one goes through a full exchange of its own. The
    // client's SRP arithmetic counts towards the measured time along with the service's.
    golf::service::test::TestSrpClient srp(c.userPoolId, c.appClientId, c.appClientSecret);
    auto init = send("InitiateAuth", srp.InitiateAuthBody("bench"));
    // Needs the challenge in the first answer, so the two requests cannot overlap. The timestamp
    // comes from the service's clock, as for the signed queries.
    auto answer = send("RespondToAuthChallenge",
                       srp.ChallengeResponseBody(init.body, "bench password",
                                                 golf::service::test::TestSrpClient::Timestamp(s.service->GetClock().NowSeconds())));
    if (answer.status != 200) state.SkipWithError(answer.body.c_str());
  }
  state.SetItemsProcessed(state.iterations());
}
// One thread gives the time of a single sign-in; the run with eight shows how the rate grows when
// sign-ins compete for the service's threads.
BENCHMARK(BM_SrpSignIn)->UseRealTime();
BENCHMARK(BM_SrpSignIn)->Threads(8)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

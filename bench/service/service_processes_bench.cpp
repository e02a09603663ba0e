// Throughput of golf-service run as separate processes: one on its SQLite file, and one, two and
// four on one PostgreSQL database (fsync on), while 1,000 idle keep-alive connections are held
// open. 16 client threads, each on its own keep-alive connection, spread over the processes as
// a TCP load balancer would: signed "timestamp" queries, and match finishes (each after the
// start it closes, so every item is two economy writes).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include <nlohmann/json.hpp>

#include "tests/service/https_client.h"
#include "tests/service/service_deployment.h"
#include "tests/service/test_sigv4_signer.h"
#include "tests/support/postgres_server.h"

namespace {

using golf::service::test::HeaderList;
using golf::service::test::HttpsClient;
using golf::service::test::ServiceDeployment;
using golf::service::test::TestCredentials;
using nlohmann::json;

constexpr int kClientThreads = 16;
constexpr int kIdleConnections = 1000;

// One configuration of processes, with its idle connections and a signed-in guest per client
// thread.
struct Setup {
  bool postgres = false;
  int processes = 0;
  std::filesystem::path dir;
  std::unique_ptr<ServiceDeployment> deployment;
  std::vector<std::unique_ptr<HttpsClient>> idle;
  std::vector<TestCredentials> guests;
  std::vector<std::string> profileIds;

  Setup(bool onPostgres, int processCount) : postgres(onPostgres), processes(processCount) {
    char pattern[] = "/tmp/golf-service-processes-bench-XXXXXX";
    dir = ::mkdtemp(pattern);
    deployment = std::make_unique<ServiceDeployment>(dir, postgres ? Server().NewDatabase() : std::string(), processes);
    const auto& c = deployment->Config();
    for (int i = 0; i < kIdleConnections; ++i) {
      auto client = std::make_unique<HttpsClient>(deployment->Port(i % processes), deployment->CertificatePem());
      client->Send("GET", "https://" + c.StaticHost() + "/route/development.json");
      idle.push_back(std::move(client));
    }
    for (int i = 0; i < kClientThreads; ++i) {
      HttpsClient http(deployment->Port(i % processes), deployment->CertificatePem());
      guests.push_back(Guest(http));
      auto login = Signed(http, guests.back(),
                          "mutation { Profile: profile_login(Device: \"bench\", Version: \"1\") { ID } }");
      profileIds.push_back(login["data"]["Profile"]["ID"]);
    }
  }
  ~Setup() {
    idle.clear();
    deployment.reset();
    std::filesystem::remove_all(dir);
  }

  static golf::test::PostgresServer& Server() {
    static golf::test::PostgresServer server(golf::test::PostgresServer::Options{.durable = true, .maxConnections = 300});
    return server;
  }

  TestCredentials Guest(HttpsClient& http) const {
    const auto& c = deployment->Config();
    auto identity = [&](const char* operation, const json& body) {
      const HeaderList headers = {{"Content-Type", "application/x-amz-json-1.1"},
                                  {"X-Amz-Target", std::string("AWSCognitoIdentityService.") + operation}};
      return json::parse(http.Send("POST", "https://" + c.IdentityHost() + "/", headers, body.dump()).body);
    };
    auto id = identity("GetId", {{"IdentityPoolId", c.identityPoolId}})["IdentityId"];
    auto cred = identity("GetCredentialsForIdentity", {{"IdentityId", id}});
    return {cred["IdentityId"], cred["Credentials"]["AccessKeyId"], cred["Credentials"]["SecretKey"],
            cred["Credentials"]["SessionToken"], cred["Credentials"]["Expiration"]};
  }

  // A signed game API request; the answer, or an error text in "errors".
  json Signed(HttpsClient& http, const TestCredentials& guest, const std::string& document) const {
    const auto& c = deployment->Config();
    const std::string body = json{{"query", document}}.dump();
    auto headers = golf::service::test::SignGraphQl(guest, c.AppsyncHost(), "/graphql", c.region, body,
                                                    golf::service::test::FormatAmzDate(::time(nullptr)));
    auto r = http.Send("POST", "https://" + c.AppsyncHost() + "/graphql", headers, body);
    auto answer = json::parse(r.body, nullptr, false);
    if (r.status != 200 || answer.is_discarded() || answer.contains("errors")) {
      return json{{"errors", "status " + std::to_string(r.status) + " " + r.body + r.error}};
    }
    return answer;
  }
};

// The configuration being measured. It is made on the main thread: a process dies with the
// thread that started it, and the benchmark's threads end after each run.
std::unique_ptr<Setup> current;

void BM_SignedTimestamp(benchmark::State& state) {
  Setup& s = *current;
  const int thread = state.thread_index();
  HttpsClient http(s.deployment->Port(thread % s.processes), s.deployment->CertificatePem());
  const auto& guest = s.guests[static_cast<std::size_t>(thread)];
  for (auto _ : state) {
    auto answer = s.Signed(http, guest, "query { val: timestamp }");
    if (answer.contains("errors")) state.SkipWithError(answer["errors"].dump().c_str());
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_MatchFinish(benchmark::State& state) {
  Setup& s = *current;
  const int thread = state.thread_index();
  HttpsClient http(s.deployment->Port(thread % s.processes), s.deployment->CertificatePem());
  const auto& guest = s.guests[static_cast<std::size_t>(thread)];
  const std::string& id = s.profileIds[static_cast<std::size_t>(thread)];
  const std::string start = "mutation { Profile: profile_classic_start(ID: \"" + id + "\", Course: \"GreenPark\") { Coins } }";
  const std::string finish = "mutation { profileAndRewards: profile_classic_finish(ID: \"" + id +
                             "\", Course: \"GreenPark\", Place: 1, Time: 5) { Reward { Coins } } }";
  for (auto _ : state) {
    auto started = s.Signed(http, guest, start);
    auto finished = s.Signed(http, guest, finish);
    if (started.contains("errors") || finished.contains("errors")) {
      state.SkipWithError((started.dump() + finished.dump()).c_str());
    }
  }
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

// One configuration at a time: its processes start, both benchmarks run, and they end.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // One reporter for every run (the library's default one does not survive a second run).
  benchmark::ConsoleReporter reporter(benchmark::ConsoleReporter::OO_Tabular);
  for (const auto& [postgres, processes] : {std::pair{0, 1}, {1, 1}, {1, 2}, {1, 4}}) {
    current = std::make_unique<Setup>(postgres != 0, processes);
    benchmark::ClearRegisteredBenchmarks();
    for (const auto& [name, function] : {std::pair{"BM_SignedTimestamp", &BM_SignedTimestamp}, {"BM_MatchFinish", &BM_MatchFinish}}) {
      benchmark::RegisterBenchmark(name, function)
          ->ArgNames({"postgres", "processes"})
          ->Args({postgres, processes})
          ->Threads(kClientThreads)
          ->UseRealTime()
          ->MinTime(3.0);
    }
    benchmark::RunSpecifiedBenchmarks(&reporter);
    current.reset();
  }
  benchmark::Shutdown();
  return 0;
}

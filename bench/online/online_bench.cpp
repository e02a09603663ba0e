#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/settings.h"
#include "online/aws_utils.h"
#include "online/backend_settings.h"
#include "online/credential.h"
#include "online/graphql.h"
#include "online/srp.h"
#include "tests/engine/net/test_https_server.h"

namespace {

// One GraphQL request's signature: canonical request, string to sign, key derivation, signature.
void BM_SignGraphQLRequest(benchmark::State& state) {
  const std::string body =
      R"({"query": "mutation { Profile: profile_select(ID: \"42\", Ball: \"b1\") { CurrentBall } }"})";
  golf::SigV4Input input{"ASIAEXAMPLEKEY", "wJalrXUtnFEMI/K7MDENG+bPxRfiCYEXAMPLEKEY",
                         "abcdefghij.appsync-api.eu-west-1.amazonaws.com", "/graphql", "eu-west-1", "",
                         golf::UtcTime(std::chrono::seconds(1609459199))};
  for (auto _ : state) {
    input.payloadHash = golf::AwsUtils::SHA256_from_utf8_string(body);
    benchmark::DoNotOptimize(golf::GraphQL::Sign(input));
  }
}
BENCHMARK(BM_SignGraphQLRequest);

// A, then the key and the claim signature for a server's B.
void BM_SrpClientComputation(benchmark::State& state) {
  std::string b = "7";
  for (int i = 0; i < 383; ++i) b += "3b";
  for (auto _ : state) {
    golf::SRP srp("moderator", "S3cret!pw", "eu-west-1_Ab12Cd", "clientid", "clientsecret");
    benchmark::DoNotOptimize(srp.process_challenge("moderator-uuid", "9f3a", b, "c2VjcmV0"));
  }
}
BENCHMARK(BM_SrpClientComputation)->Unit(benchmark::kMillisecond);

void BM_CredentialCacheHit(benchmark::State& state) {
  engine::Debug::SetMinimumLevel(engine::LogLevel::Error);
  golf_test::TestHttpsServer server;
  server.UseAsServiceEndpoint();
  server.On("GET", "/routes.json", [](const golf_test::RecordedRequest&) {
    return golf_test::CannedResponse(
        200, R"({"appsyncHost":"abcdefghij.appsync-api.eu-west-1.amazonaws.com","cognitoIdentityPoolId":"eu-west-1:pool"})");
  });
  server.On("POST", "/", [](const golf_test::RecordedRequest& r) {
    if (r.Header("x-amz-target").ends_with(".GetId")) return golf_test::CannedResponse(200, R"({"IdentityId":"eu-west-1:id"})");
    return golf_test::CannedResponse(
        200, R"({"IdentityId":"eu-west-1:id","Credentials":{"AccessKeyId":"a","SecretKey":"s","SessionToken":"t","Expiration":4102444800}})");
  });
  engine::Settings::Set("CognitoIdentityEndpoint", "https://cognito-identity.eu-west-1.amazonaws.com/");
  golf::BackendSettings::InitConfigUrl("https://golf-routes.s3.eu-west-1.amazonaws.com/routes.json");
  {
    engine::HeadlessRunner runner;
    auto first = golf::Credential::GetCredentialsTask();
    runner.RunUntil([&] { return first.IsCompleted(); }, 10000000);
    first.Result();
    for (auto _ : state) {
      auto hit = golf::Credential::GetCredentialsTask();
      benchmark::DoNotOptimize(hit.Result().AccessKey);
    }
  }
  golf::Credential::ResetState();
  golf::BackendSettings::Reset();
  engine::Settings::Clear();
}
BENCHMARK(BM_CredentialCacheHit);

}  // namespace

BENCHMARK_MAIN();

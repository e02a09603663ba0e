/*
 * Times the client-side work behind online calls: signing a request, the bare hashes under such a
 * signature, the client's half of an SRP exchange, and a credential request that completes without
 * another frame. The signing benchmarks share one body and one signing input, so the gap between
 * them and the OpenSSL references is the cost of building strings, contexts and buffers around the
 * same hashes. The credential benchmark differs in needing a local HTTPS server and process-wide
 * settings. It resets those at its end because the benchmarks run in one process.
 */
#include <benchmark/benchmark.h>

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/params.h>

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

// The raw string keeps its backslashes, so the quotes inside the query reach the body escaped, as
// JSON needs.
const std::string GraphQLBody =
    R"({"query": "mutation { Profile: profile_select(ID: \"42\", Ball: \"b1\") { CurrentBall } }"})";

// The time is fixed at the last second of 31 December 2020 UTC, so every iteration signs for the
// same day. The date given to _getSignatureKey below has to match it.
golf::SigV4Input GraphQLSigningInput() {
  return {"ASIAEXAMPLEKEY", "wJalrXUtnFEMI/K7MDENG+bPxRfiCYEXAMPLEKEY", "abcdefghij.appsync-api.eu-west-1.amazonaws.com",
          "/graphql", "eu-west-1", "", golf::UtcTime(std::chrono::seconds(1609459199))};
}

// One GraphQL request's signature: the body's hash, canonical request, string to sign, signature
// (the derived key is made on the first request of the day).
void BM_SignGraphQLRequest(benchmark::State& state) {
  golf::SigV4Input input = GraphQLSigningInput();
  for (auto _ : state) {
    // Hashed inside the loop because a real request has a new body each time; the other fields
    // stay as they are.
    input.payloadHash = golf::AwsUtils::SHA256_from_utf8_string(GraphQLBody);
    benchmark::DoNotOptimize(golf::GraphQL::Sign(input));
  }
}
BENCHMARK(BM_SignGraphQLRequest);

// References for the signature, on OpenSSL alone with every algorithm fetched and every context
// made before the loop: the floor that set-up and allocation add to.
struct PreparedHashes {
  EVP_MD* sha256 = EVP_MD_fetch(nullptr, "SHA256", nullptr);
  EVP_MD_CTX* digest = EVP_MD_CTX_new();
  // Must be declared before mac: members are initialised in declaration order, and mac's
  // initialiser uses this pointer.
  EVP_MAC* hmac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
  EVP_MAC_CTX* mac = EVP_MAC_CTX_new(hmac);

  // Sets the HMAC key once, so that Hmac pays only for the message and not for key set-up.
  explicit PreparedHashes(const golf::Bytes& key) {
    char name[] = "SHA256";
    // A length of 0 makes OpenSSL measure the string itself. The name is a local array because the
    // parameter takes a non-const pointer, and it has to live until EVP_MAC_init returns.
    const OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, name, 0), OSSL_PARAM_construct_end()};
    EVP_MAC_init(mac, key.data(), key.size(), params);
  }
  // The object owns all four handles, so it is used in place and not copied.
  ~PreparedHashes() {
    EVP_MAC_CTX_free(mac);
    EVP_MAC_free(hmac);
    EVP_MD_CTX_free(digest);
    EVP_MD_free(sha256);
  }
  // Writes 32 bytes to `out`. Initialising again resets the context, which lets one context serve
  // every call.
  void Sha256(const std::string& text, unsigned char* out) {
    unsigned int length = 0;
    EVP_DigestInit_ex2(digest, sha256, nullptr);
    EVP_DigestUpdate(digest, text.data(), text.size());
    EVP_DigestFinal_ex(digest, out, &length);
  }
  void Hmac(const std::string& text, unsigned char* out) {
    size_t length = 0;
    // A null key keeps the one set in the constructor and starts a new message. Without this call
    // the context would still be in its finished state from the previous one.
    EVP_MAC_init(mac, nullptr, 0, nullptr);
    EVP_MAC_update(mac, reinterpret_cast<const unsigned char*>(text.data()), text.size());
    EVP_MAC_final(mac, out, &length, 32);
  }
};

// One SHA-256 of the same body.
void BM_Sha256OfGraphQLBody(benchmark::State& state) {
  // The digest does not use the key; any valid one satisfies the constructor.
  PreparedHashes hashes(golf::Bytes(32, 1));
  unsigned char out[32];
  for (auto _ : state) {
    hashes.Sha256(GraphQLBody, out);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_Sha256OfGraphQLBody);

// The hashes one signature needs once its day's key is derived: the body, the canonical request,
// the HMAC of the string to sign.
void BM_HashesOfOneSignature(benchmark::State& state) {
  golf::SigV4Input input = GraphQLSigningInput();
  input.payloadHash = golf::AwsUtils::SHA256_from_utf8_string(GraphQLBody);
  // Signed once, outside the loop, to obtain the exact texts that a signature hashes. The loop
  // then repeats only the hashing.
  const golf::SigV4Result signature = golf::GraphQL::Sign(input);
  PreparedHashes hashes(golf::GraphQL::_getSignatureKey(input.secretKey, "20201231", input.region, "appsync"));
  unsigned char out[32];
  for (auto _ : state) {
    hashes.Sha256(GraphQLBody, out);
    hashes.Sha256(signature.canonicalRequest, out);
    hashes.Hmac(signature.stringToSign, out);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_HashesOfOneSignature);

// A, then the key and the claim signature for a server's B.
void BM_SrpClientComputation(benchmark::State& state) {
  // One digit and 383 pairs give 767 hex digits, one short of the 768 of a full 3,072-bit number.
  // B is therefore large enough to be realistic and still below any modulus of that full length.
  std::string b = "7";
  for (int i = 0; i < 383; ++i) b += "3b";
  for (auto _ : state) {
    // A new object for each exchange, so nothing computed for one is carried over to the next.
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
  // Both identity calls post to the same path and differ only in the target header, so the handler
  // picks its answer by the suffix. The expiration lies decades ahead, which keeps the credentials
  // valid throughout the loop.
  server.On("POST", "/", [](const golf_test::RecordedRequest& r) {
    if (r.Header("x-amz-target").ends_with(".GetId")) return golf_test::CannedResponse(200, R"({"IdentityId":"eu-west-1:id"})");
    return golf_test::CannedResponse(
        200, R"({"IdentityId":"eu-west-1:id","Credentials":{"AccessKeyId":"a","SecretKey":"s","SessionToken":"t","Expiration":4102444800}})");
  });
  engine::Settings::Set("CognitoIdentityEndpoint", "https://cognito-identity.eu-west-1.amazonaws.com/");
  golf::BackendSettings::InitConfigUrl("https://golf-routes.s3.eu-west-1.amazonaws.com/routes.json");
  {
    // The inner scope ends the runner, and the tasks with it, before the static state below is
    // reset.
    engine::HeadlessRunner runner;
    auto first = golf::Credential::GetCredentialsTask();
    // Only this first request needs frames to finish. The loop reads its results at once, without
    // running the engine, which works because the credentials are already held.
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

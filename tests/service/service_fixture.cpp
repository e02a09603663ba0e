/*
 * Plays the game's client over HTTPS and sets up the in-process service that tests talk to. A
 * guest goes from pool id to identity id to temporary credentials, which then sign GraphQL
 * requests; a moderator first earns an ID token through a two-step SRP exchange and sends it along
 * as Logins. GameClient keeps its own copy of the settings but only a reference to the clock, so
 * the clock's owner must outlive it.
 */
#include "tests/service/service_fixture.h"

#include <unistd.h>

#include "service/file_util.h"
#include "tests/service/test_srp_client.h"

namespace golf::service::test {

std::string GraphQlAnswer::ErrorType() const {
  // SendSigned can leave a non-object here, and operator[] on a const object needs an existing
  // key, so both checks come first. An empty errors list counts as no error.
  if (!body.is_object() || !body.contains("errors") || body["errors"].empty()) return {};
  return body["errors"][0].value("errorType", "");
}

std::string GraphQlAnswer::ErrorMessage() const {
  if (!body.is_object() || !body.contains("errors") || body["errors"].empty()) return {};
  return body["errors"][0].value("message", "");
}

std::string QueryBody(const std::string& document) { return json{{"query", document}}.dump(); }

GameClient::GameClient(Service& service)
    : GameClient(service.Port(), service.CertificatePem(), service.Config(), service.GetClock()) {}

GameClient::GameClient(int port, const std::string& certificatePem, ServiceConfig config,
                       const golf::service::Clock& clock)
    : config_(std::move(config)), clock_(clock), http_(port, certificatePem) {}

// The operation is named by the X-AMZ-TARGET header; the path stays "/".
HttpResponse GameClient::Identity(const std::string& operation, const json& body) {
  return http_.Send("POST", Url(config_.IdentityHost(), "/"),
                    {{"Content-Type", "application/x-amz-json-1.1"},
                     {"X-AMZ-TARGET", "com.amazonaws.cognito.identity.model.AWSCognitoIdentityService." + operation}},
                    body.dump());
}

// Sends the text untouched, which suits the ready-made bodies of TestSrpClient.
HttpResponse GameClient::UserPoolRaw(const std::string& operation, const std::string& body) {
  return http_.Send("POST", Url(config_.UserPoolHost(), "/"),
                    {{"Content-Type", "application/x-amz-json-1.1"},
                     {"X-AMZ-TARGET", "AWSCognitoIdentityProviderService." + operation}},
                    body);
}

HttpResponse GameClient::UserPool(const std::string& operation, const json& body) {
  return UserPoolRaw(operation, body.dump());
}

TestCredentials GameClient::CredentialsFor(const std::string& identityId, const json& logins) {
  json body = {{"IdentityId", identityId}};
  // Null logins, the default, leave the field out altogether, which is the guest case.
  if (!logins.is_null()) body["Logins"] = logins;
  auto r = Identity("GetCredentialsForIdentity", body);
  // EXPECT_EQ records a failure but goes on; an error answer without these fields then makes at()
  // throw, so no half-filled credentials are returned.
  EXPECT_EQ(r.status, 200) << r.body;
  auto j = json::parse(r.body);
  const auto& c = j.at("Credentials");
  return {j.at("IdentityId"), c.at("AccessKeyId"), c.at("SecretKey"), c.at("SessionToken"), c.at("Expiration")};
}

TestCredentials GameClient::Guest() {
  auto r = Identity("GetId", {{"IdentityPoolId", config_.identityPoolId}});
  EXPECT_EQ(r.status, 200) << r.body;
  return CredentialsFor(json::parse(r.body).at("IdentityId"));
}

json GameClient::ModeratorLogins(const std::string& login, const std::string& password) {
  const auto& c = config_;
  TestSrpClient srp(c.userPoolId, c.appClientId, c.appClientSecret);
  auto init = UserPoolRaw("InitiateAuth", srp.InitiateAuthBody(login));
  EXPECT_EQ(init.status, 200) << init.body;
  // The answer is computed from the first response by the same srp object, so the two requests
  // cannot be swapped. The time stamp comes from the service clock because a manual clock can be
  // far from real time.
  auto answer = UserPoolRaw("RespondToAuthChallenge",
                            srp.ChallengeResponseBody(init.body, password, TestSrpClient::Timestamp(clock_.NowSeconds())));
  EXPECT_EQ(answer.status, 200) << answer.body;
  auto j = json::parse(answer.body);
  // The key is host/pool id, and the nested braces make an object with that one key, not an array.
  return {{c.UserPoolHost() + "/" + c.userPoolId, j.at("AuthenticationResult").at("IdToken")}};
}

TestCredentials GameClient::Moderator(const std::string& login, const std::string& password) {
  json logins = ModeratorLogins(login, password);
  // The same Logins map goes with both requests, so the identity and its credentials belong to the
  // signed-in login.
  auto r = Identity("GetId", {{"IdentityPoolId", config_.identityPoolId}, {"Logins", logins}});
  EXPECT_EQ(r.status, 200) << r.body;
  return CredentialsFor(json::parse(r.body).at("IdentityId"), logins);
}

GraphQlAnswer GameClient::SendSigned(const HeaderList& headers, const std::string& body) {
  auto r = http_.Send("POST", Url(config_.AppsyncHost(), "/graphql"), headers, body);
  GraphQlAnswer a;
  a.status = r.status;
  // With exceptions off, a body that is not JSON becomes a discarded value, and the caller can
  // still check the status.
  a.body = json::parse(r.body, nullptr, false);
  return a;
}

GraphQlAnswer GameClient::GraphQl(const TestCredentials& credentials, const std::string& query,
                                  std::optional<long long> signingTime) {
  // Built once and used for both signing and sending: the signature covers a hash of these exact
  // bytes.
  const std::string body = QueryBody(query);
  const auto& c = config_;
  auto headers = SignGraphQl(credentials, c.AppsyncHost(), "/graphql", c.region, body,
                             FormatAmzDate(signingTime.value_or(clock_.NowSeconds())));
  return SendSigned(headers, body);
}

std::string GameClient::Login(const TestCredentials& credentials) {
  // Hardware is JSON text inside a GraphQL string, hence the double escaping; its decoded value is
  // {"os":"Linux"}.
  auto a = GraphQl(credentials,
                   "mutation { Profile: profile_login(Device: \"dev-1\", Version: \"1.0\", Hardware: \"{\\\"os\\\":\\\"Linux\\\"}\") "
                   "{ ID Coins Gems Cups } }");
  EXPECT_EQ(a.status, 200) << a.body.dump();
  return a.body["data"]["Profile"]["ID"];
}

void ServiceTest::SetUp() {
  // mkdtemp overwrites the X's in place, so this must be a writable array.
  char pattern[] = "/tmp/golf-service-test-XXXXXX";
  dir_ = ::mkdtemp(pattern);
  // Overrides need a file to merge into, so LoadOrCreate makes it first. update replaces the given
  // top-level keys and keeps the rest, and this must happen before the Service below reads the
  // folder.
  if (const json settings = ServiceSettings(); !settings.empty()) {
    ServiceConfig::LoadOrCreate(dir_);
    json stored = json::parse(ReadFile(dir_ / "service.json"));
    stored.update(settings);
    WritePrivateFile(dir_ / "service.json", stored.dump(2));
  }
  clock_ = std::make_shared<ManualClock>(1700000000);
  ServiceOptions options;
  options.dataDir = dir_;
  options.clock = clock_;
  service_ = std::make_unique<Service>(options);
  service_->Start();
  client_ = std::make_unique<GameClient>(*service_);
}

void ServiceTest::TearDown() {
  // The client goes first because its clock reference came from the service; the folder goes last,
  // once the service no longer uses it.
  client_.reset();
  service_.reset();
  std::filesystem::remove_all(dir_);
}

}  // namespace golf::service::test

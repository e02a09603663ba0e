/*
 * Sets up the client for online tests and answers its network calls from a loopback HTTPS server.
 * The constructor resets the global client state, points the endpoints at the server and registers
 * its handlers; the destructor resets that state again. Handlers run on the server's thread and
 * take their answers from members that a test may change, so both sides lock the same mutex. A
 * test queues answers, starts a task with Callbacks, drives it with Await and then reads the
 * recorded requests and dialogs.
 */
#pragma once
// A fresh client state per test, and a loopback service with the identity pool, the user pool,
// the route configuration and the game API endpoint, each answering what the test sets up.
#include <gtest/gtest.h>

#include <deque>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/prefs.h"
#include "engine/core/secure_store.h"
#include "engine/core/settings.h"
#include "online/backend_delegates.h"
#include "online/backend_settings.h"
#include "online/credential.h"
#include "online/signing_date_time.h"
#include "tests/engine/net/test_https_server.h"

namespace golf_test {

// The region eu-west-1 appears in the pool, the hosts and the signatures the tests expect, so
// these constants have to change together.
constexpr const char* PoolId = "eu-west-1:0000-pool";
constexpr const char* AppsyncHost = "abcdefghij.appsync-api.eu-west-1.amazonaws.com";
constexpr const char* RoutesUrl = "https://golf-routes.s3.eu-west-1.amazonaws.com/test-routes.json";
constexpr const char* UserPoolId = "eu-west-1_Ab12Cd";

// Keeps what each kind of dialog was given, in call order. Tests compare whole lists, which also
// shows that no further dialog of that kind opened.
struct Dialogs {
  std::vector<std::string> messages;
  std::vector<std::string> updates;
  std::vector<std::optional<std::string>> desyncs;
  std::vector<std::pair<std::string, std::string>> errors;
};

class OnlineTest : public ::testing::Test {
 protected:
  OnlineTest() {
    // Must come before the Set calls below, which it would otherwise wipe out.
    engine::Settings::Clear();
    // New stores for each test, so nothing saved by one test is found by the next.
    engine::Prefs::Use(engine::CreateMemoryPrefs());
    engine::SecureStore::Use(engine::CreateMemorySecureStore());
    golf::BackendSettings::Reset();
    golf::Credential::ResetState();
    golf::SigningDateTime::SetCorrection(std::chrono::milliseconds(0));
    // Reads the member at each call, so a test moves the device clock by assigning to now. The
    // lambda holds this, which is why the destructor takes it out again.
    golf::SigningDateTime::SetDeviceClock([this] { return now; });
    server.UseAsServiceEndpoint();
    engine::Settings::Set("CognitoIdentityEndpoint", "https://cognito-identity.eu-west-1.amazonaws.com/");
    engine::Settings::Set("CognitoUserPoolEndpoint", "https://cognito-idp.eu-west-1.amazonaws.com/");
    engine::Settings::Set("CognitoUserPoolProviderName", "cognito-idp.eu-west-1.amazonaws.com/");
    golf::BackendSettings::InitConfigUrl(RoutesUrl);
    golf::Credential::CognitoUserPoolSet(UserPoolId, "client-id", "client-secret", "QuenbyLogin", "QuenbyPass");

    // Reads routes when a request comes in, so a test can change the answer between two attempts.
    server.On("GET", "/test-routes.json", [this](const RecordedRequest&) {
      std::lock_guard lock(mutex);
      return routes;
    });
    // Identity pool and user pool share this path, and Identity tells them apart by a header. It
    // locks the mutex itself; locking here as well would deadlock, since a std::mutex cannot be
    // taken twice by one thread.
    server.On("POST", "/", [this](const RecordedRequest& r) { return Identity(r); });
    server.On("POST", "/graphql", [this](const RecordedRequest&) {
      std::lock_guard lock(mutex);
      // Without a queued answer the service reports success with no data, so an unplanned extra
      // request does not fail by itself. Tests that care count the requests.
      if (graphql.empty()) return CannedResponse{200, "{\"data\":{}}"};
      // Copied before pop_front destroys the queued element.
      CannedResponse next = graphql.front();
      graphql.pop_front();
      return next;
    });
  }
  ~OnlineTest() override {
    // Removes the lambda that reads now while this object still exists.
    golf::SigningDateTime::SetDeviceClock(nullptr);
    golf::SigningDateTime::SetCorrection(std::chrono::milliseconds(0));
    golf::BackendSettings::Reset();
    golf::Credential::ResetState();
    engine::Settings::Clear();
  }

  template <class T>
  T Await(engine::Task<T> task) {
    // Runs frames until the task is done. This has to be an EXPECT, because ASSERT returns without
    // a value and cannot stand in a function that returns T.
    EXPECT_TRUE(runner.RunUntil([&] { return task.IsCompleted(); }, 2000000));
    if constexpr (std::is_void_v<T>) {
      // Called for its exception: a failed task without a value would otherwise pass unnoticed.
      task.Result();
    } else {
      return task.Result();
    }
  }

  // Dialogs complete at once, as if the player pressed OK straight away.
  golf::BackendDelegates Callbacks() {
    // The callbacks are matched by position. The first answers a question and says yes; the others
    // record their text and finish without suspending, so a retry goes ahead in the same run.
    return golf::BackendDelegates(
        [](std::string) -> engine::Task<bool> { co_return true; },
        [this](std::string m) -> engine::Task<void> {
          dialogs.messages.push_back(m);
          co_return;
        },
        [this](std::optional<std::string> m) -> engine::Task<void> {
          dialogs.desyncs.push_back(m);
          co_return;
        },
        [this](std::string m, std::string info) -> engine::Task<void> {
          dialogs.errors.emplace_back(m, info);
          co_return;
        },
        [this](std::string m) -> engine::Task<void> {
          dialogs.updates.push_back(m);
          co_return;
        });
  }

  // Each request to the endpoint uses up one answer, so two calls here describe a first attempt
  // and its retry.
  void AnswerGraphQL(int status, const std::string& body) {
    std::lock_guard lock(mutex);
    graphql.push_back(CannedResponse{status, body});
  }
  std::vector<RecordedRequest> GraphQLRequests() const { return server.Requests("POST", "/graphql"); }
  std::vector<RecordedRequest> IdentityRequests(const std::string& target) const {
    std::vector<RecordedRequest> found;
    for (auto& r : server.Requests("POST", "/")) {
      // The header names a service and an operation with a dot between them. Putting the dot into
      // the comparison keeps "GetId" from matching a longer operation name that ends the same way.
      if (r.Header("x-amz-target").ends_with("." + target)) found.push_back(r);
    }
    return found;
  }
  // The query text that reached the service, as the GraphQL server reads it.
  static std::string QueryOf(const RecordedRequest& r) { return nlohmann::json::parse(r.body).at("query").get<std::string>(); }

  static golf::UtcTime At(int64_t unixSeconds) { return golf::UtcTime(std::chrono::seconds(unixSeconds)); }
  int64_t NowSeconds() const { return golf::SigningDateTime::UnixSeconds(now); }

  // Runs on the server thread and holds the mutex throughout, as it reads and changes members the
  // test can set. The operation is taken from the end of the x-amz-target header.
  CannedResponse Identity(const RecordedRequest& r) {
    std::lock_guard lock(mutex);
    const std::string target = r.Header("x-amz-target");
    auto body = nlohmann::json::parse(r.body);
    if (target.ends_with(".GetId")) {
      // Counts up before use, so the first identity of a test is eu-west-1:id-1 and a second
      // request gets id-2.
      return CannedResponse{200, nlohmann::json{{"IdentityId", "eu-west-1:id-" + std::to_string(++issuedIds)}}.dump()};
    }
    if (target.ends_with(".GetCredentialsForIdentity")) {
      const std::string id = body.at("IdentityId");
      // Lets a test take back an identity that was already issued, by adding its id to the set.
      if (deletedIds.count(id)) {
        return CannedResponse{400, R"({"__type":"ResourceNotFoundException","message":"Identity not found"})"};
      }
      // The access key contains the identity, such as "AKIDeu-west-1:id-1", so a signed request
      // shows which identity it was signed for.
      return CannedResponse{200, nlohmann::json{{"IdentityId", id},
                                                {"Credentials",
                                                 {{"AccessKeyId", "AKID" + id},
                                                  {"SecretKey", "secret"},
                                                  {"SessionToken", "session-token"},
                                                  {"Expiration", expiration}}}}
                                     .dump()};
    }
    if (target.ends_with(".InitiateAuth")) {
      if (refuseSignIn) return CannedResponse{400, R"({"__type":"NotAuthorizedException","message":"Incorrect username or password."})"};
      // The challenge name comes from a member, so a test can make the service ask for something
      // other than the password check.
      return CannedResponse{200, nlohmann::json{{"ChallengeName", challengeName},
                                                {"ChallengeParameters",
                                                 {{"SALT", "9f3a"},
                                                  {"SECRET_BLOCK", "c2VjcmV0"},
                                                  {"USER_ID_FOR_SRP", "moderator-uuid"},
                                                  {"USERNAME", "moderator-uuid"},
                                                  {"SRP_B", "73b3b3b3"}}}}
                                     .dump()};
    }
    if (target.ends_with(".RespondToAuthChallenge")) {
      // Accepts whatever the client answers; the proof itself is not checked here.
      return CannedResponse{200, R"({"AuthenticationResult":{"IdToken":"id-token-value","AccessToken":"access"}})"};
    }
    // An operation not handled above gets an error, so a new client call shows up as a failure.
    return CannedResponse{400, R"({"__type":"UnknownOperationException","message":"?"})"};
  }

  // The server outlives the engine, so the client's kept-alive connections close first.
  TestHttpsServer server;
  engine::HeadlessRunner runner;
  // One second before the new year, so that small corrections also change the day, month and year
  // in a signature.
  golf::UtcTime now = At(1609459199);  // 2020-12-31T23:59:59Z
  Dialogs dialogs;

  std::mutex mutex;  // the server answers from its own thread
  // Guarded by the mutex, as are the members below it. The start value is a valid configuration,
  // so tests that do not care about routes need no set-up.
  CannedResponse routes{200, nlohmann::json{{"appsyncHost", AppsyncHost}, {"cognitoIdentityPoolId", PoolId}}.dump()};
  std::deque<CannedResponse> graphql;
  // One hour after the starting value of now, in Unix seconds. It does not follow when a test
  // moves the clock.
  int64_t expiration = 1609459199 + 3600;
  int issuedIds = 0;
  std::set<std::string> deletedIds;
  bool refuseSignIn = false;
  std::string challengeName = "PASSWORD_VERIFIER";
};

}  // namespace golf_test

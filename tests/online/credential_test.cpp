#include "online/credential.h"

#include "engine/core/log.h"
#include "online/backend_exceptions.h"
#include "online/cognito_exceptions.h"
#include "tests/online/online_fixture.h"

namespace {
using golf::Credential;
using golf::ImmutableCredentials;
using golf_test::OnlineTest;

class CredentialTest : public OnlineTest {
 protected:
  ImmutableCredentials Fetch() { return Await(Credential::GetCredentialsTask()); }
  std::exception_ptr FetchFailure() {
    auto task = Credential::GetCredentialsTask();
    EXPECT_TRUE(runner.RunUntil([&] { return task.IsCompleted(); }, 2000000));
    try {
      task.Result();
    } catch (...) {
      return std::current_exception();
    }
    ADD_FAILURE() << "the fetch succeeded";
    return nullptr;
  }
  // A new run of the game: the process state is gone, the device's store stays.
  void Restart() {
    Credential::ResetState();
    golf::BackendSettings::Reset();
    golf::BackendSettings::InitConfigUrl(golf_test::RoutesUrl);
    Credential::CognitoUserPoolSet(golf_test::UserPoolId, "client-id", "client-secret", "QuenbyLogin", "QuenbyPass");
  }
  void SignInModerator() {
    engine::Prefs::SetString("QuenbyLogin", "moderator");
    engine::SecureStore::Set("QuenbyPass", "moderator-password");
  }
  const std::string authKey = std::string(golf_test::PoolId) + "_" + golf_test::UserPoolId;
};

TEST_F(CredentialTest, GuestIdentityIsCreatedOnceAndKeptAcrossRuns) {
  ImmutableCredentials first = Fetch();
  EXPECT_EQ(first.IdentityId, "eu-west-1:id-1");
  EXPECT_FALSE(first.Authenticated);
  EXPECT_EQ(engine::Prefs::GetString(golf_test::PoolId), "eu-west-1:id-1");
  auto getId = IdentityRequests("GetId");
  ASSERT_EQ(getId.size(), 1u);
  EXPECT_EQ(getId[0].body, R"({"IdentityPoolId":"eu-west-1:0000-pool"})");
  EXPECT_EQ(getId[0].Header("x-amz-date"), "20201231T235959Z");
  EXPECT_EQ(IdentityRequests("GetCredentialsForIdentity")[0].body, R"({"IdentityId":"eu-west-1:id-1"})");

  Restart();
  server.ClearRequests();
  EXPECT_EQ(Fetch().IdentityId, "eu-west-1:id-1");
  EXPECT_TRUE(IdentityRequests("GetId").empty());
  EXPECT_EQ(IdentityRequests("GetCredentialsForIdentity").size(), 1u);
}

TEST_F(CredentialTest, TenConcurrentRequestsShareOneFetch) {
  std::vector<engine::Task<ImmutableCredentials>> tasks;
  for (int i = 0; i < 10; ++i) tasks.push_back(Credential::GetCredentialsTask());
  ASSERT_TRUE(runner.RunUntil([&] { return std::all_of(tasks.begin(), tasks.end(), [](auto& t) { return t.IsCompleted(); }); },
                              2000000));
  for (auto& t : tasks) EXPECT_EQ(t.Result().AccessKey, "AKIDeu-west-1:id-1");
  EXPECT_EQ(IdentityRequests("GetCredentialsForIdentity").size(), 1u);
  EXPECT_EQ(server.Requests("GET", "/test-routes.json").size(), 1u);
}

// A grant is given up one signature window (five minutes) before its expiry, so no request
// signed with it reaches the service after it ran out.
TEST_F(CredentialTest, GrantCountsAsExpiredTheSignatureWindowBeforeItsExpiry) {
  constexpr int64_t SignatureWindow = 5 * 60;
  expiration = NowSeconds() + SignatureWindow + 1;
  Fetch();
  Fetch();
  EXPECT_EQ(IdentityRequests("GetCredentialsForIdentity").size(), 1u);  // one second more than the window: still valid
  now += std::chrono::seconds(1);
  engine::ScopedLogCapture log;
  Fetch();
  EXPECT_TRUE(log->Contains("Credentials expired"));
  EXPECT_EQ(IdentityRequests("GetCredentialsForIdentity").size(), 2u);
}

// The identity pool writes the expiry as a number that may have an exponent or a fraction.
TEST_F(CredentialTest, ExpirationIsAnyWholeNumberOfSecondsThatFits) {
  struct Case {
    const char* expiration;
    std::optional<uint64_t> seconds;  // none: the grant is refused
  };
  const Case cases[] = {
      {"1.659377625E9", 1659377625},
      {"1659377625", 1659377625},
      {"1659377625.0", 1659377625},
      {"16593776.25e2", 1659377625},
      {"1.8446744073709550E19", 18446744073709549568u},
      {"1609462799.5", std::nullopt},
      {"1.6593776255E9", std::nullopt},
      {"-1", std::nullopt},
      {"-1.0E9", std::nullopt},
      {"2E19", std::nullopt},
      {"\"1659377625\"", std::nullopt},
      {"\"NaN\"", std::nullopt},
      {"null", std::nullopt},
  };
  std::string served;
  server.On("POST", "/", [&](const golf_test::RecordedRequest& r) {
    std::lock_guard lock(mutex);
    if (r.Header("x-amz-target").ends_with(".GetId")) return golf_test::CannedResponse{200, R"({"IdentityId":"eu-west-1:x"})"};
    return golf_test::CannedResponse{
        200, R"({"IdentityId":"eu-west-1:x","Credentials":{"AccessKeyId":"a","SecretKey":"s","SessionToken":"t","Expiration":)" +
                 served + "}}"};
  });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expiration);
    Credential::ResetState();
    {
      std::lock_guard lock(mutex);
      served = c.expiration;
    }
    if (c.seconds) {
      EXPECT_EQ(Fetch().Expiration, *c.seconds);
    } else {
      EXPECT_THROW(std::rethrow_exception(FetchFailure()), std::invalid_argument);
    }
  }
}

TEST_F(CredentialTest, ModeratorLoginAndLogoutSwitchIdentities) {
  Fetch();
  engine::ScopedLogCapture log;
  SignInModerator();
  ImmutableCredentials moderator = Fetch();
  EXPECT_TRUE(log->Contains("Clear unauth credentials"));
  EXPECT_TRUE(moderator.Authenticated);
  EXPECT_EQ(engine::Prefs::GetString(authKey), moderator.IdentityId);
  EXPECT_EQ(engine::Prefs::GetString(golf_test::PoolId), "eu-west-1:id-1");
  auto getId = IdentityRequests("GetId");
  ASSERT_EQ(getId.size(), 2u);
  EXPECT_EQ(getId[1].body,
            R"({"IdentityPoolId":"eu-west-1:0000-pool","Logins":{"cognito-idp.eu-west-1.amazonaws.com/eu-west-1_Ab12Cd":"id-token-value"}})");
  auto initiate = IdentityRequests("InitiateAuth");
  ASSERT_EQ(initiate.size(), 1u);
  EXPECT_EQ(initiate[0].Header("x-amz-target"), "AWSCognitoIdentityProviderService.InitiateAuth");
  EXPECT_EQ(IdentityRequests("RespondToAuthChallenge").size(), 1u);
  // Neither the password, the ID token, the secret key nor the session token reaches the log.
  for (const auto& entry : log->Entries()) {
    for (const char* secret : {"moderator-password", "id-token-value", "session-token", "\"secret\""}) {
      EXPECT_EQ(entry.message.find(secret), std::string::npos) << entry.message;
    }
  }

  engine::SecureStore::Delete("QuenbyPass");
  server.ClearRequests();
  ImmutableCredentials guest = Fetch();
  EXPECT_TRUE(log->Contains("Clear auth credentials"));
  EXPECT_FALSE(guest.Authenticated);
  EXPECT_EQ(guest.IdentityId, "eu-west-1:id-1");
  EXPECT_TRUE(IdentityRequests("GetId").empty());
}

TEST_F(CredentialTest, DeletedIdentityIsForgottenAndReportedAsDesync) {
  Fetch();
  Restart();
  deletedIds.insert("eu-west-1:id-1");
  auto failure = FetchFailure();
  EXPECT_THROW(std::rethrow_exception(failure), golf::BackendDesyncException);
  EXPECT_EQ(golf::ExceptionMessage(failure), "Cognito user has been deleted. Clear user identifier.");
  EXPECT_FALSE(engine::Prefs::HasKey(golf_test::PoolId));
  EXPECT_EQ(Fetch().IdentityId, "eu-west-1:id-2");  // after the reload: a new guest
}

TEST_F(CredentialTest, RefusedModeratorSignInForgetsThePassword) {
  SignInModerator();
  engine::Prefs::SetString(authKey, "eu-west-1:moderator-id");
  refuseSignIn = true;
  auto failure = FetchFailure();
  EXPECT_THROW(std::rethrow_exception(failure), golf::BackendDesyncException);
  EXPECT_EQ(golf::ExceptionMessage(failure), "Incorrect username or password.");
  EXPECT_FALSE(engine::SecureStore::Get("QuenbyPass").has_value());
  EXPECT_FALSE(engine::Prefs::HasKey(authKey));
  EXPECT_EQ(engine::Prefs::GetString("QuenbyLogin"), "moderator");
  EXPECT_FALSE(Fetch().Authenticated);  // falls back to a guest
}

TEST_F(CredentialTest, FetchFailures) {
  challengeName = "NEW_PASSWORD_REQUIRED";
  SignInModerator();
  EXPECT_EQ(golf::ExceptionMessage(FetchFailure()),
            "Cognito login failed (ChallengeName=NEW_PASSWORD_REQUIRED). Please contact the administrator.");
  EXPECT_FALSE(engine::SecureStore::Get("QuenbyPass").has_value());

  SignInModerator();
  Credential::CognitoUserPoolSet(golf_test::UserPoolId, "client-id", "", "QuenbyLogin", "QuenbyPass");
  EXPECT_EQ(golf::ExceptionMessage(FetchFailure()), "Error: CognitoUserPool settings are not set");
  engine::SecureStore::Delete("QuenbyPass");

  golf::BackendSettings::Reset();
  EXPECT_EQ(golf::ExceptionMessage(FetchFailure()), "Application settings not initialized");
}

TEST_F(CredentialTest, IdentityServiceErrorBodiesMapToTypedErrors) {
  std::string errorBody;
  server.On("POST", "/error", [&](const golf_test::RecordedRequest&) {
    std::lock_guard lock(mutex);
    return golf_test::CannedResponse{400, errorBody};
  });
  auto failureFor = [&](const std::string& body) {
    {
      std::lock_guard lock(mutex);
      errorBody = body;
    }
    engine::HttpRequest request{"POST", "https://cognito-idp.eu-west-1.amazonaws.com/error", {}, "{}", 0};
    auto task = Credential::CredentialsWebRequestHandler(request);
    EXPECT_TRUE(runner.RunUntil([&] { return task.IsCompleted(); }, 2000000));
    try {
      task.Result();
    } catch (...) {
      return std::current_exception();
    }
    return std::exception_ptr();
  };
  auto notAuthorized = failureFor(R"({"__type":"NotAuthorizedException","message":"Wrong password"})");
  EXPECT_THROW(std::rethrow_exception(notAuthorized), golf::CognitoNotAuthorizedException);
  EXPECT_THROW(std::rethrow_exception(notAuthorized), golf::CognitoFatalException);
  EXPECT_EQ(golf::ExceptionMessage(notAuthorized), "Wrong password");
  EXPECT_THROW(std::rethrow_exception(failureFor(R"({"__type":"TooManyRequestsException","message":"slow down"})")),
               golf::CognitoTemporaryException);
  for (const std::string& body : {std::string(R"({"__type":"NotAuthorizedException"})"), std::string("<html>502</html>"),
                                 std::string(R"({"__type":"com.amazon#NotAuthorizedException","message":"m"})")}) {
    auto failure = failureFor(body);
    EXPECT_EQ(golf::ExceptionMessage(failure), body);
    EXPECT_THROW(std::rethrow_exception(failure), std::runtime_error);
    try {
      std::rethrow_exception(failure);
    } catch (const golf::CognitoFatalException&) {
      ADD_FAILURE() << "typed error for " << body;
    } catch (...) {
    }
  }
}

}  // namespace

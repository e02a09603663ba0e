// The client against answers shaped as the managed identity and GraphQL services send them, as
// their public API references and public reports show them: the local service speaks a tidier
// dialect, and whatever it leaves out would only show up on the real cloud.
#include <nlohmann/json.hpp>

#include "online/backend_exceptions.h"
#include "online/backend_records.h"
#include "online/graphql.h"
#include "tests/online/online_fixture.h"

namespace {
using golf_test::CannedResponse;
using golf_test::OnlineTest;
using golf_test::RecordedRequest;
using nlohmann::json;

constexpr const char* GuestId = "eu-west-1:2e9bf0c1-4b1e-4f6b-9c9a-0e3c1b2a3d4f";
constexpr const char* ModeratorId = "eu-west-1:7d1c2b3a-9e8f-4a5b-8c7d-6e5f4a3b2c1d";

// GetId and GetCredentialsForIdentity as the identity pool answers them: the expiry is a number
// with an exponent.
const std::string GetIdAnswer = std::string(R"({"IdentityId":")") + GuestId + R"("})";
std::string CredentialsAnswer(const std::string& identityId) {
  return R"({"Credentials":{"AccessKeyId":"ASIAZ4EXAMPLE7QKXN2F","Expiration":1.659377625E9,)"
         R"("SecretKey":"wJalrXUtnFEMI/K7MDENG/bPxRfiCYEXAMPLEKEY","SessionToken":"IQoJb3JpZ2luX2VjEXAMPLE//////////wEaCWV1LXdlc3QtMSJHMEUCIQ=="},)"
         R"("IdentityId":")" + identityId + R"("})";
}

// The user pool's PASSWORD_VERIFIER challenge for USER_SRP_AUTH, and its tokens once answered.
const std::string InitiateAuthAnswer =
    R"({"ChallengeName":"PASSWORD_VERIFIER","ChallengeParameters":{"SALT":"a3a05f89a3fb143911c4035601b9fed6",)"
    R"("SECRET_BLOCK":"Z1UAOeRgCjcE0PGNJXMH77LBAf//koNa6Ld5Tx1g80cHusU8YbFVV6jixHJY/KyP",)"
    R"("SRP_B":"e727eb1c2fabf1af846cc9247c314c639da37e138a4f3140c0388f0cbeae18cc701ae4f8c9a55aa8011f7f899b062da42b5d596d79f1445b8d2a178b94b9c63c701612a0fad3e71ca1a72293599f1f7f210d1513bdfe5d2ad313b027c392294ab80bddaa2d849a8526b7e58e0c5760e4c6f6101be148b74c94f7d53188cedc0842c365cef7b569dc32850ca70b30c7c6feda849db499556f5fc73bc01ae0048c8275df8389796e7e2c1f1a96f3063ee76cf0838d84bee54960deee1c8d66cf2ea136bee9fbba9f99e673f71491c0bfa385de4e9622cd39545140a28aa5d12e66ba6f76cee05efedcb78c8e61df5a5a3e053ed0e859d0fd1d7e61edf95a28ac445a6d44a14824dea7d152e2f2004f86244b13dc2b14072daa4a341d06d54ddfde444b6b9e95dc80218085bf2ecdb305a7f9cf39b0ace8385503271700603936f05f1d7bcdc0d2ddc32676e07f59f15df808c9d2659d438aaeb47870db2f513321d2b3e617d693de38d3bb7b0713ca34e5474dac6e6ba7ba4013c5726d50c0e8ce",)"
    R"("USERNAME":"5f0c6b1e-8a2d-4c3b-9e7f-1a2b3c4d5e6f","USER_ID_FOR_SRP":"5f0c6b1e-8a2d-4c3b-9e7f-1a2b3c4d5e6f"}})";
const std::string RespondToAuthChallengeAnswer =
    R"({"AuthenticationResult":{"AccessToken":"eyJraWQiOiJhY2Nlc3MifQ.e30.c2ln","ExpiresIn":3600,)"
    R"("IdToken":"eyJraWQiOiJpZCJ9.eyJzdWIiOiI1ZjBjIn0.c2lnbmF0dXJl","RefreshToken":"eyJjdHkiOiJKV1QifQ.cmVmcmVzaA.c2ln",)"
    R"("TokenType":"Bearer"},"ChallengeParameters":{}})";

class CloudAnswerShapesTest : public OnlineTest {
 protected:
  CloudAnswerShapesTest() {
    server.On("POST", "/", [](const RecordedRequest& r) {
      const std::string target = r.Header("x-amz-target");
      const bool signedIn = json::parse(r.body).contains("Logins");
      if (target.ends_with(".GetId")) return CannedResponse{200, signedIn ? std::string(R"({"IdentityId":")") + ModeratorId + "\"}" : GetIdAnswer};
      if (target.ends_with(".GetCredentialsForIdentity")) return CannedResponse{200, CredentialsAnswer(signedIn ? ModeratorId : GuestId)};
      if (target.ends_with(".InitiateAuth")) return CannedResponse{200, InitiateAuthAnswer};
      if (target.ends_with(".RespondToAuthChallenge")) return CannedResponse{200, RespondToAuthChallengeAnswer};
      return CannedResponse{400, R"({"__type":"UnknownOperationException"})"};
    });
  }
  std::string FailureOfRequest() {
    golf::StringWrapper target;
    auto task = golf::GraphQL::Request(std::string("mutation { Profile: admin_profile_modify(ID: `1`) { Coins } }"),
                                       Callbacks(), &target);
    EXPECT_TRUE(runner.RunUntil([&] { return task.IsCompleted(); }, 2000000));
    try {
      task.Result();
    } catch (...) {
      return golf::ExceptionMessage(std::current_exception());
    }
    return "no failure";
  }
};

TEST_F(CloudAnswerShapesTest, GuestSignInReadsTheExponentExpiry) {
  golf::ImmutableCredentials grant = Await(golf::Credential::GetCredentialsTask());
  EXPECT_EQ(grant.IdentityId, GuestId);
  EXPECT_EQ(grant.AccessKey, "ASIAZ4EXAMPLE7QKXN2F");
  EXPECT_EQ(grant.Expiration, 1659377625u);
  EXPECT_FALSE(grant.Authenticated);
  EXPECT_EQ(engine::Prefs::GetString(golf_test::PoolId), GuestId);
}

TEST_F(CloudAnswerShapesTest, ModeratorAnswersThePasswordVerifierChallenge) {
  engine::Prefs::SetString("QuenbyLogin", "moderator");
  engine::SecureStore::Set("QuenbyPass", "moderator-password");
  golf::ImmutableCredentials grant = Await(golf::Credential::GetCredentialsTask());
  EXPECT_TRUE(grant.Authenticated);
  EXPECT_EQ(grant.IdentityId, ModeratorId);

  auto responded = IdentityRequests("RespondToAuthChallenge");
  ASSERT_EQ(responded.size(), 1u);
  const json answer = json::parse(responded[0].body);
  EXPECT_EQ(answer.at("ChallengeName"), "PASSWORD_VERIFIER");
  const json& responses = answer.at("ChallengeResponses");
  EXPECT_EQ(responses.at("USERNAME"), "5f0c6b1e-8a2d-4c3b-9e7f-1a2b3c4d5e6f");
  EXPECT_EQ(responses.at("PASSWORD_CLAIM_SECRET_BLOCK"), "Z1UAOeRgCjcE0PGNJXMH77LBAf//koNa6Ld5Tx1g80cHusU8YbFVV6jixHJY/KyP");
  EXPECT_EQ(responses.at("TIMESTAMP"), "Thu Dec 31 23:59:59 UTC 2020");
  EXPECT_EQ(responses.at("PASSWORD_CLAIM_SIGNATURE").get<std::string>().size(), 44u);  // Base64 of 32 bytes
  const json expectedLogins = {{"cognito-idp.eu-west-1.amazonaws.com/" + std::string(golf_test::UserPoolId),
                                "eyJraWQiOiJpZCJ9.eyJzdWIiOiI1ZjBjIn0.c2lnbmF0dXJl"}};
  EXPECT_EQ(json::parse(IdentityRequests("GetId").at(0).body).at("Logins"), expectedLogins);
  EXPECT_EQ(json::parse(IdentityRequests("GetCredentialsForIdentity").at(0).body).at("Logins"), expectedLogins);
}

// Error bodies of the managed GraphQL service: numeric path entries, null data and sourceName, an
// errorInfo object, and skew or signature errors typed "BadRequestException".
TEST_F(CloudAnswerShapesTest, GraphQLErrorBodiesBecomeTheirTypedErrors) {
  struct Case {
    int status;
    const char* body;
    const char* message;  // the failure's message
  };
  const Case cases[] = {
      {200,
       R"({"data":{"Profile":null},"errors":[{"path":["Profile"],"data":null,"errorType":"Unauthorized","errorInfo":null,)"
       R"("locations":[{"line":1,"column":12,"sourceName":null}],"message":"Not Authorized to access admin_profile_modify on type Mutation"}]})",
       "UnauthorizedException"},
      {401, R"({"errors":[{"errorType":"UnauthorizedException","message":"You are not authorized to make this call."}]})",
       "UnauthorizedException"},
      {200,
       R"({"data":{"Profile":null},"errors":[{"path":["Profile"],"data":null,"errorType":"DynamoDB:ConditionalCheckFailedException",)"
       R"("errorInfo":null,"locations":[{"line":1,"column":11,"sourceName":null}],)"
       R"J("message":"The conditional request failed (Service: DynamoDb, Status Code: 400, Request ID: 7Q8UJ1K3EXAMPLE)"}]})J",
       "ConditionalCheckFailedException"},
      {200,
       R"({"data":{"Profile":{"Clubs":[null]}},"errors":[{"path":["Profile","Clubs",0,"Level"],"data":null,)"
       R"("errorType":"Lambda:Unhandled","errorInfo":{"code":7,"reason":"no such club"},)"
       R"("locations":[{"line":1,"column":42,"sourceName":null}],"message":"Club level could not be read"}]})",
       "GraphQL error: Club level could not be read\n"},
      {401,
       R"({"errors":[{"errorType":"BadRequestException","message":"The request signature we calculated does not match the )"
       R"(signature you provided. Check your AWS Secret Access Key and signing method."}]})",
       "GraphQL error: The request signature we calculated does not match the signature you provided. Check your AWS "
       "Secret Access Key and signing method.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    AnswerGraphQL(c.status, c.body);
    EXPECT_EQ(FailureOfRequest(), c.message);
  }
  EXPECT_TRUE(dialogs.messages.empty());
}

}  // namespace

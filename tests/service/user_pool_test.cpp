// Moderators: SRP sign-in against the user pool, authenticated credentials from the identity pool
// and the moderator-only profile edit; every refusal of the sign-in.
#include "tests/service/service_fixture.h"
#include "tests/service/test_srp_client.h"

namespace golf::service::test {
namespace {

// Every test starts with the moderator quenby registered. A failed assertion in SetUp makes
// GoogleTest skip the test body.
class UserPoolTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    ASSERT_TRUE(GetService().AddModerator("quenby", "correct horse"));
  }
  // Each call draws a new private exponent. A test that answers a challenge must keep the object
  // that made the InitiateAuth body, or the signature will not match.
  TestSrpClient Srp() const {
    return TestSrpClient(service_->Config().userPoolId, service_->Config().appClientId, service_->Config().appClientSecret);
  }
  // Uses the test's clock rather than the system's, so stamps follow any Advance.
  std::string Now() { return TestSrpClient::Timestamp(Clock().NowSeconds()); }
  // Gives "" when the answer has no __type, so comparing with "" asserts that no error was
  // reported.
  static std::string Type(const HttpResponse& r) { return json::parse(r.body).value("__type", ""); }
};

TEST_P(UserPoolTest, ModeratorSignsInAndEditsTheirProfile) {
  // A taken name is refused, and the sign-in below shows that the first password still holds.
  EXPECT_FALSE(GetService().AddModerator("quenby", "another password"));
  TestCredentials moderator = Client().Moderator("quenby", "correct horse");
  const std::string id = Client().Login(moderator);
  auto edit = Client().GraphQl(moderator, "mutation { admin_profile_modify(ID: \"" + id + "\", Profile: {Gems: 777}) { Gems } }");
  EXPECT_EQ(edit.body, (json{{"data", {{"admin_profile_modify", {{"Gems", 777}}}}}})) << edit.body.dump();

  // The same login maps to the same identity on every sign-in, and needs its token.
  TestCredentials again = Client().Moderator("quenby", "correct horse");
  EXPECT_EQ(again.identityId, moderator.identityId);
  auto withoutLogin = Client().Identity("GetCredentialsForIdentity", {{"IdentityId", moderator.identityId}});
  EXPECT_EQ(Type(withoutLogin), "NotAuthorizedException");
}

TEST_P(UserPoolTest, ModeratorEditsAndTotalsStayWithin32Bits) {
  TestCredentials moderator = Client().Moderator("quenby", "correct horse");
  const std::string id = Client().Login(moderator);
  const auto& c = Config();
  // Sends the profile as a GraphQL variable. The signature covers the body, so the same string is
  // signed and sent; dumping the JSON a second time would risk a mismatch.
  auto withVariables = [&](const json& profile) {
    const std::string body =
        json{{"query", "mutation M($p: ProfileInput!) { admin_profile_modify(ID: \"" + id + "\", Profile: $p) { Coins } }"},
             {"variables", {{"p", profile}}}}
            .dump();
    return Client().SendSigned(SignGraphQl(moderator, c.AppsyncHost(), "/graphql", c.region, body,
                                           FormatAmzDate(Clock().NowSeconds())),
                               body);
  };
  struct Case {
    const char* name;
    GraphQlAnswer answer;
    const char* errorType;
  };
  // The requests run while this array is built, before the loop checks them. 99999999999 fits 64
  // bits but not 32, and 18446744073709551615 is 2^64 - 1, beyond a signed 64-bit integer. The
  // null is written in the query text and expects a different error type.
  const Case refused[] = {
      {"variable above 32 bits", withVariables({{"Coins", 99999999999LL}}), "ValidationError"},
      {"variable above 64 bits", withVariables({{"Coins", 18446744073709551615ULL}}), "ValidationError"},
      {"literal null", Client().GraphQl(moderator, "mutation { admin_profile_modify(ID: \"" + id +
                                                       "\", Profile: {Coins: null}) { Coins } }"),
       "BadRequestException"},
  };
  for (const auto& k : refused) EXPECT_EQ(k.answer.ErrorType(), k.errorType) << k.name << ": " << k.answer.body.dump();

  // Near the top, a prize is capped, and the answer shows the total that was stored.
  ASSERT_EQ(withVariables({{"Coins", 2147483600}}).ErrorType(), "");
  Client().GraphQl(moderator, "mutation { Profile: profile_classic_start(ID: \"" + id + "\", Course: \"GreenPark\") { Coins } }");
  // 2147483600 is 47 below the 32-bit maximum, so a prize above 47 would overflow without the cap.
  auto finish = Client().GraphQl(moderator, "mutation { profileAndRewards: profile_classic_finish(ID: \"" + id +
                                                "\", Course: \"GreenPark\", Place: 1, Time: 0) { Profile { Coins } } }");
  EXPECT_EQ(finish.body["data"]["profileAndRewards"]["Profile"]["Coins"], 2147483647);
  // A separate request reads the total back, so a capped answer over a different stored value
  // would be noticed.
  auto stored = Client().GraphQl(moderator, "mutation { Profile: profile_login(Device: \"d\", Version: \"1\") { Coins } }");
  EXPECT_EQ(stored.body["data"]["Profile"]["Coins"], 2147483647);
}

TEST_P(UserPoolTest, ChallengeNamesTheUserAndItsSalt) {
  auto init = Client().UserPoolRaw("InitiateAuth", Srp().InitiateAuthBody("quenby"));
  ASSERT_EQ(init.status, 200);
  auto j = json::parse(init.body);
  EXPECT_EQ(j["ChallengeName"], "PASSWORD_VERIFIER");
  for (const char* key : {"SALT", "SECRET_BLOCK", "USER_ID_FOR_SRP", "USERNAME", "SRP_B"}) {
    EXPECT_TRUE(j["ChallengeParameters"][key].is_string()) << key;
  }
  // The client hashes this name into both x and the signature, so a different name here would make
  // a correct password fail.
  EXPECT_EQ(j["ChallengeParameters"]["USER_ID_FOR_SRP"], "quenby");
}

TEST_P(UserPoolTest, RefusesWrongPasswordsUnknownUsersAndBadClaims) {
  // Runs both steps with one client object. The first step must answer 200 even for an unknown
  // user, so the refusal comes only with the challenge response and the first answer's status
  // doesn't tell whether the name exists.
  auto signIn = [&](const std::string& user, const std::string& password, const std::string& timestamp) {
    auto srp = Srp();
    auto init = Client().UserPoolRaw("InitiateAuth", srp.InitiateAuthBody(user));
    EXPECT_EQ(init.status, 200) << init.body;
    return Client().UserPoolRaw("RespondToAuthChallenge", srp.ChallengeResponseBody(init.body, password, timestamp));
  };
  // The wrong password changes x, and with it the derived key and the signature; the request is
  // otherwise well formed.
  auto wrong = signIn("quenby", "wrong horse", Now());
  EXPECT_EQ(wrong.status, 400);
  EXPECT_EQ(Type(wrong), "NotAuthorizedException");
  EXPECT_EQ(Type(signIn("nobody", "correct horse", Now())), "NotAuthorizedException");
  // A date that is not the service's format, or a weekday that does not fit the date.
  for (const char* stamp : {"Tue Mar 03 08:05:09 UTC 2020", "2020-03-03T08:05:09Z", "Wed Mar 3 08:05:09 UTC 2020"}) {
    // The password is right and the signature covers the stamp as sent, so the stamp alone causes
    // the refusal.
    EXPECT_EQ(Type(signIn("quenby", "correct horse", stamp)), "InvalidParameterException") << stamp;
  }
  // The control case: the same date in the accepted form, with its true weekday, passes.
  EXPECT_EQ(Type(signIn("quenby", "correct horse", "Tue Mar 3 08:05:09 UTC 2020")), "");

  // A secret block answers once.
  auto srp = Srp();
  auto init = Client().UserPoolRaw("InitiateAuth", srp.InitiateAuthBody("quenby"));
  // Kept as text so that the identical answer can be sent twice.
  const std::string answer = srp.ChallengeResponseBody(init.body, "correct horse", Now());
  EXPECT_EQ(Client().UserPoolRaw("RespondToAuthChallenge", answer).status, 200);
  EXPECT_EQ(Type(Client().UserPoolRaw("RespondToAuthChallenge", answer)), "NotAuthorizedException");

  // The app client's secret hash is checked.
  json body = json::parse(Srp().InitiateAuthBody("quenby"));
  body["AuthParameters"]["SECRET_HASH"] = "AAAA";
  EXPECT_EQ(Type(Client().UserPool("InitiateAuth", body)), "NotAuthorizedException");
  // The wrong hash is still in the body, so this also shows that an unknown client is reported
  // ahead of a bad hash.
  body["ClientId"] = "other";
  EXPECT_EQ(Type(Client().UserPool("InitiateAuth", body)), "ResourceNotFoundException");
  // Starts again from a valid body, so that only SRP_A is wrong below. A zero A would make the
  // server's shared secret zero whatever the password, which is why SRP requires it to be refused.
  body = json::parse(Srp().InitiateAuthBody("quenby"));
  body["AuthParameters"]["SRP_A"] = "0";
  EXPECT_EQ(Type(Client().UserPool("InitiateAuth", body)), "InvalidParameterException");
  // Goes through UserPoolRaw because a json value can't hold broken text.
  EXPECT_EQ(Type(Client().UserPoolRaw("InitiateAuth", "{broken")), "SerializationException");
}

TEST_P(UserPoolTest, IdentityPoolRefusesBadLogins) {
  json logins = Client().ModeratorLogins("quenby", "correct horse");
  std::string token = logins.begin().value();
  // Change one character inside the signature to another one (the last characters of a base64
  // text may carry unused bits, and a random signature may already hold any letter).
  std::string tampered = token;
  char& c = tampered[tampered.size() - 10];
  // c refers into tampered, so forged must be built after this line. An 'A' becomes 'B' and any
  // other character becomes 'A', so the token is sure to change.
  c = c == 'A' ? 'B' : 'A';
  json forged = {{logins.begin().key(), tampered}};
  auto r = Client().Identity("GetId", {{"IdentityPoolId", Config().identityPoolId}, {"Logins", forged}});
  EXPECT_EQ(Type(r), "NotAuthorizedException");
  // The token is genuine and the clock has not moved, so only the provider name can be at fault.
  json otherProvider = {{"accounts.example.com", token}};
  r = Client().Identity("GetId", {{"IdentityPoolId", Config().identityPoolId}, {"Logins", otherProvider}});
  EXPECT_EQ(Type(r), "NotAuthorizedException");
  // The ID token expires with its lifetime.
  Clock().Advance(std::chrono::seconds(3601));
  // Sends the untouched logins one second past an hour after they were issued, so age is what
  // differs.
  r = Client().Identity("GetId", {{"IdentityPoolId", Config().identityPoolId}, {"Logins", logins}});
  EXPECT_EQ(Type(r), "NotAuthorizedException");
}

// A plain TEST, since formatting needs neither a service nor a store. Both cases have a one-digit
// day and padded clock fields.
TEST(SrpTimestamp, ReadsLikeTheIdentityService) {
  EXPECT_EQ(TestSrpClient::Timestamp(1583222709), "Tue Mar 3 08:05:09 UTC 2020");
  EXPECT_EQ(TestSrpClient::Timestamp(1672747445), "Tue Jan 3 12:04:05 UTC 2023");
}

// TEST_P only defines the tests; this instantiation makes them run, once for each store.
GOLF_ON_EVERY_STORE(UserPoolTest);

}  // namespace
}  // namespace golf::service::test

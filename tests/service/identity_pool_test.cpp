// The identity pool's answers: stable guest identities, credential grants, and the error types the
// game acts on.
#include "service/json_protocol.h"
#include "tests/service/service_fixture.h"

namespace golf::service::test {
namespace {

class IdentityPoolTest : public ServiceTest {
 protected:
  // Gives an empty string when the answer has no __type, but throws if the body is not JSON.
  static std::string Type(const HttpResponse& r) { return json::parse(r.body).value("__type", ""); }
};

TEST_P(IdentityPoolTest, GuestIdentityIsStableAndGetsFreshGrants) {
  auto r = Client().Identity("GetId", {{"IdentityPoolId", Config().identityPoolId}});
  ASSERT_EQ(r.status, 200);
  EXPECT_EQ(r.headers["content-type"], "application/x-amz-json-1.1");
  const std::string id = json::parse(r.body)["IdentityId"];
  // Searching backwards from position 0 can match only at the start, so this checks the region
  // prefix.
  EXPECT_EQ(id.rfind(Config().region + ":", 0), 0u);
  // Two grants for one identity must differ in their key, and the second must not revoke the
  // first.
  TestCredentials first = Client().CredentialsFor(id), second = Client().CredentialsFor(id);
  EXPECT_EQ(first.identityId, id);
  EXPECT_EQ(second.identityId, id);
  EXPECT_NE(first.accessKeyId, second.accessKeyId);
  EXPECT_EQ(first.expiration, Clock().NowSeconds() + 3600);
  // Both grants work until they expire.
  EXPECT_EQ(Client().GraphQl(first, "query { val: timestamp }").status, 200);
  EXPECT_EQ(Client().GraphQl(second, "query { val: timestamp }").status, 200);
  // The expiry is written as the managed identity pool writes it: a number in exponent form.
  auto raw = Client().Identity("GetCredentialsForIdentity", {{"IdentityId", id}});
  // 1.7000036E9 is 1700003600: the test clock's 1700000000 plus the 3600 seconds a grant lasts.
  // The closing brace also pins Expiration as the last member of its object.
  EXPECT_NE(raw.body.find("\"Expiration\":1.7000036E9}"), std::string::npos) << raw.body;
}

// The exponent form starts at ten million: 9999999 gives 9999999.0 and 10000000 gives 1.0E7.
// Trailing zeros go, but one digit stays after the point. The last case does not fit a signed
// 32-bit integer.
TEST(AwsJsonTimestampTest, WholeSecondsInTheShortestExponentForm) {
  struct Case {
    std::int64_t seconds;
    const char* text;
  };
  for (const auto& c : {Case{1659377625, "1.659377625E9"}, Case{1700000000, "1.7E9"}, Case{1000000000, "1.0E9"},
                        Case{10000000, "1.0E7"}, Case{9999999, "9999999.0"}, Case{0, "0.0"},
                        Case{4102444800, "4.1024448E9"}}) {
    EXPECT_EQ(AwsJsonTimestamp(c.seconds), c.text);
    EXPECT_EQ(json::parse(AwsJsonTimestamp(c.seconds)).get<double>(), static_cast<double>(c.seconds)) << c.text;
  }
}

// A well-formed but unknown ID is not found, a missing, mistyped or malformed one is an invalid
// parameter, and a body that is no object fails as serialization. The status is 400 throughout, so
// only the type tells them apart.
TEST_P(IdentityPoolTest, ErrorsCarryTheTypeTheGameActsOn) {
  struct Case {
    const char* operation;
    json body;
    const char* type;
  };
  const std::vector<Case> cases = {
      {"GetId", {{"IdentityPoolId", "local-1:00000000-0000-0000-0000-000000000000"}}, "ResourceNotFoundException"},
      {"GetId", json::object(), "InvalidParameterException"},
      {"GetId", {{"IdentityPoolId", 5}}, "InvalidParameterException"},
      {"GetCredentialsForIdentity", {{"IdentityId", "local-1:11111111-2222-3333-4444-555555555555"}}, "ResourceNotFoundException"},
      {"GetCredentialsForIdentity", {{"IdentityId", "not an id"}}, "InvalidParameterException"},
      {"GetCredentialsForIdentity", {{"IdentityId", nullptr}}, "InvalidParameterException"},
      {"GetCredentialsForIdentity", json::array(), "SerializationException"},
  };
  for (const auto& k : cases) {
    auto r = Client().Identity(k.operation, k.body);
    EXPECT_EQ(r.status, 400) << k.body.dump();
    EXPECT_EQ(Type(r), k.type) << k.body.dump();
    EXPECT_FALSE(json::parse(r.body).value("message", "").empty());
  }
  // Sent through the plain HTTP client to choose the content type; the operation itself is a valid
  // one.
  auto wrongType = Client().Http().Send("POST", Client().Url(Config().IdentityHost(), "/"),
                                        {{"Content-Type", "text/plain"}, {"X-Amz-Target", "AWSCognitoIdentityService.GetId"}}, "{}");
  EXPECT_EQ(wrongType.status, 400);
}

// The guest's grant is issued before the deletion and has not expired, so its refusal at the end
// shows that deleting the identity also ends grants already handed out.
TEST_P(IdentityPoolTest, DeletedIdentityIsGoneWithItsGrants) {
  TestCredentials guest = Client().Guest();
  Client().Login(guest);
  ASSERT_TRUE(GetService().DeleteIdentity(guest.identityId));
  // A second deletion finds nothing and reports false.
  EXPECT_FALSE(GetService().DeleteIdentity(guest.identityId));
  auto r = Client().Identity("GetCredentialsForIdentity", {{"IdentityId", guest.identityId}});
  EXPECT_EQ(Type(r), "ResourceNotFoundException");
  EXPECT_EQ(Client().GraphQl(guest, "query { val: timestamp }").ErrorType(), "UnrecognizedClientException");
}

GOLF_ON_EVERY_STORE(IdentityPoolTest);

}  // namespace
}  // namespace golf::service::test

// The game API over real TLS: the guest flow end to end, signature checks with the clock-skew
// answers, authorisation and GraphQL error answers.
#include <regex>

#include "tests/service/service_fixture.h"

namespace golf::service::test {
namespace {

class GameApiTest : public ServiceTest {};

// Follows one guest through a whole session, so the numbers build on each other: 1000 coins, 900
// after the entry fee, 1050 after the finish.
TEST_P(GameApiTest, GuestFlowFromIdentityToRewardedFinish) {
  TestCredentials guest = Client().Guest();
  // A grant lasts one hour by the service clock.
  EXPECT_EQ(guest.expiration, Clock().NowSeconds() + 3600);

  auto config = Client().GraphQl(guest, "query { str: config }");
  ASSERT_EQ(config.status, 200) << config.body.dump();
  // The configuration arrives as JSON text inside a JSON string, so it has to be parsed a second
  // time.
  auto document = json::parse(config.body["data"]["str"].get<std::string>());
  EXPECT_TRUE(document["Courses"].is_array());
  EXPECT_TRUE(document["AwardByPlace"].is_array());
  EXPECT_TRUE(document["Ads"].is_array());
  // One day in seconds, the period after which the ads ladder starts again.
  EXPECT_EQ(document["Timers"]["AdsLadder"], 86400);

  // Hardware is itself JSON, so its quotes are escaped once for GraphQL and once more for the C++
  // literal.
  auto login = Client().GraphQl(
      guest,
      "mutation { Profile: profile_login(Device: \"device-7\", Version: \"0.1.0\", Hardware: "
      "\"{\\\"cpu\\\":\\\"x\\\"}\") { ID Coins Gems Cups Clubs { ClubId Level } SelectedClubs { GreenPark DeathValley } "
      "CurrentBall Timestamp FreeCoinsNext AdFirst AdSecond AdThird AdFourth } }");
  ASSERT_EQ(login.status, 200) << login.body.dump();
  const json profile = login.body["data"]["Profile"];
  const std::string id = profile["ID"];
  EXPECT_EQ(profile["Coins"], 1000);
  EXPECT_EQ(profile["Gems"], 10);
  EXPECT_EQ(profile["Cups"], 0);
  EXPECT_EQ(profile["Clubs"][0], (json{{"ClubId", "Rain"}, {"Level", 1}}));
  EXPECT_EQ(profile["SelectedClubs"], (json{{"GreenPark", "Rain"}, {"DeathValley", "Dune"}}));
  EXPECT_EQ(profile["CurrentBall"], "Speed");
  EXPECT_EQ(profile["Timestamp"], Clock().NowSeconds());
  // A successful answer has no "errors" member at all, not an empty list.
  EXPECT_FALSE(login.body.contains("errors"));

  auto start = Client().GraphQl(guest, "mutation { Profile: profile_classic_start(ID: \"" + id +
                                           "\", Course: \"GreenPark\") { Coins } }");
  EXPECT_EQ(start.body["data"], (json{{"Profile", {{"Coins", 900}}}}));

  auto finish = Client().GraphQl(guest, "mutation { profileAndRewards: profile_classic_finish(ID: \"" + id +
                                            "\", Course: \"GreenPark\", Place: 2, Time: 0) { Profile { Coins Cups } "
                                            "Reward { Coins Cups } } }");
  // Second place pays half of GreenPark's prize of 300, so 900 + 150 = 1050.
  EXPECT_EQ(finish.body["data"]["profileAndRewards"],
            (json{{"Profile", {{"Coins", 1050}, {"Cups", 20}}}, {"Reward", {{"Coins", 150}, {"Cups", 20}}}}));

  // The same identity signs in again later and keeps its profile.
  auto again = Client().CredentialsFor(guest.identityId);
  auto relogin = Client().GraphQl(again, "mutation { Profile: profile_login(Device: \"device-7\", Version: \"0.1.0\") { ID Coins } }");
  // The profile belongs to the identity and not to one set of credentials, so both the ID and the
  // balance are unchanged.
  EXPECT_EQ(relogin.body["data"]["Profile"], (json{{"ID", id}, {"Coins", 1050}}));

  // Uses the first credentials on purpose: issuing newer ones for the same identity does not
  // cancel them.
  auto time = Client().GraphQl(guest, "query { val: timestamp }");
  EXPECT_EQ(time.body["data"]["val"], Clock().NowSeconds());
}

TEST_P(GameApiTest, ClockSkewAnswersNameBothTimes) {
  TestCredentials guest = Client().Guest();
  const long long now = Clock().NowSeconds();
  // regex_match has to cover the whole message, hence the closing ".*". The character class fits
  // compact times such as 20200303T080509Z.
  const std::regex expired("^Signature expired: [\\dTZ]* is now earlier than [\\dTZ]*.*");
  const std::regex notYet("^Signature not yet current: [\\dTZ]* is still later than [\\dTZ]*.*");

  // The last argument replaces the signing time. 301 seconds is the first value outside the window
  // of five minutes.
  auto late = Client().GraphQl(guest, "query { val: timestamp }", now - 301);
  EXPECT_EQ(late.ErrorType(), "InvalidSignatureException");
  EXPECT_TRUE(std::regex_match(late.ErrorMessage(), expired)) << late.ErrorMessage();
  // The message quotes the time the request was signed with, so a client can work out how far off
  // its clock is.
  EXPECT_NE(late.ErrorMessage().find(FormatAmzDate(now - 301)), std::string::npos);

  auto early = Client().GraphQl(guest, "query { val: timestamp }", now + 301);
  EXPECT_EQ(early.ErrorType(), "InvalidSignatureException");
  EXPECT_TRUE(std::regex_match(early.ErrorMessage(), notYet)) << early.ErrorMessage();

  // Five minutes either way is still accepted.
  EXPECT_EQ(Client().GraphQl(guest, "query { val: timestamp }", now - 300).status, 200);
  EXPECT_EQ(Client().GraphQl(guest, "query { val: timestamp }", now + 300).status, 200);
}

TEST_P(GameApiTest, RefusesRequestsThatAreNotSignedByTheGrant) {
  TestCredentials guest = Client().Guest();
  const auto& c = Config();
  // Body and date are shared, so each case below differs from a valid request in a single respect.
  const std::string body = QueryBody("query { val: timestamp }");
  const std::string date = FormatAmzDate(Clock().NowSeconds());
  // Takes the credentials by value, and signs correctly with whatever it is given. A wrong secret
  // therefore yields a well-formed signature that does not match.
  auto signedWith = [&](TestCredentials creds) { return SignGraphQl(creds, c.AppsyncHost(), "/graphql", c.region, body, date); };

  struct Case {
    const char* name;
    HeaderList headers;
    std::string body;
    std::string errorType;
  };
  // Copies of the valid grant, each changed in one field.
  TestCredentials wrongSecret = guest, wrongToken = guest, unknownKey = guest;
  // Change the first character whatever it is (a random key may start with any letter).
  wrongSecret.secretKey[0] = wrongSecret.secretKey[0] == 'x' ? 'y' : 'x';
  wrongToken.sessionToken = "forged";
  unknownKey.accessKeyId = "ASIAUNKNOWNKEY000000";
  // The region is part of what AWS signatures cover, so a correct key used for another region must
  // still fail.
  HeaderList otherRegion = SignGraphQl(guest, c.AppsyncHost(), "/graphql", "us-east-1", body, date);
  // A key or token the service does not know gives UnrecognizedClientException. A known grant
  // whose signature does not match gives InvalidSignatureException. In the tampered case the
  // headers were signed for one query and sent with another.
  std::vector<Case> cases = {
      {"wrong secret", signedWith(wrongSecret), body, "InvalidSignatureException"},
      {"forged token", signedWith(wrongToken), body, "UnrecognizedClientException"},
      {"unknown key", signedWith(unknownKey), body, "UnrecognizedClientException"},
      {"tampered body", signedWith(guest), QueryBody("query { str: config }"), "InvalidSignatureException"},
      {"other region", otherRegion, body, "InvalidSignatureException"},
      {"no authorization", {{"Content-Type", "application/graphql"}, {"X-Amz-Date", date}}, body, "UnauthorizedException"},
  };
  for (const auto& k : cases) {
    auto a = Client().SendSigned(k.headers, k.body);
    EXPECT_GE(a.status, 400) << k.name;
    EXPECT_EQ(a.ErrorType(), k.errorType) << k.name << ": " << a.body.dump();
    // A refusal may leave "data" out or set it to null, but it must not carry a result.
    EXPECT_FALSE(a.body.contains("data") && !a.body["data"].is_null()) << k.name;
  }
  // A wrong key is not mistaken for clock skew.
  auto wrong = Client().SendSigned(signedWith(wrongSecret), body);
  // A client that took this for skew would correct its clock and try again, though the key is what
  // is wrong.
  EXPECT_EQ(wrong.ErrorMessage().find("Signature expired"), std::string::npos);

  // Exactly at the expiry time the grant has already ended. The next request is signed with the
  // new time, so its signature is current and the token is the reason for the refusal.
  Clock().Advance(std::chrono::seconds(3600));
  auto expired = Client().GraphQl(guest, "query { val: timestamp }");
  EXPECT_EQ(expired.ErrorType(), "ExpiredTokenException");
}

TEST_P(GameApiTest, ProfileOperationsActOnlyOnTheCallersProfile) {
  TestCredentials alice = Client().Guest(), bob = Client().Guest();
  const std::string aliceId = Client().Login(alice);
  // Bob gets a profile of his own, so he is refused for naming Alice's and not for having none.
  Client().Login(bob);
  // The free-coins claim and the deletion would leave visible traces on Alice's profile if one of
  // them got through.
  const std::vector<std::string> documents = {
      "mutation { Profile: profile_classic_start(ID: \"" + aliceId + "\", Course: \"GreenPark\") { Coins } }",
      "mutation { profileAndRewards: profile_free_coins(ID: \"" + aliceId + "\") { Reward { Coins } } }",
      "mutation { Profile: profile_select(ID: \"" + aliceId + "\", Ball: \"b1\") { CurrentBall } }",
      "mutation { profile_delete(ID: \"" + aliceId + "\") }",
  };
  for (const auto& doc : documents) {
    auto a = Client().GraphQl(bob, doc);
    EXPECT_EQ(a.ErrorType(), "Unauthorized") << doc;
  }
  // Still the starting 1000: no entry fee taken, no reward paid, and no new profile after a
  // deletion.
  auto check = Client().GraphQl(alice, "mutation { Profile: profile_login(Device: \"d\", Version: \"1\") { Coins } }");
  EXPECT_EQ(check.body["data"]["Profile"]["Coins"], 1000);

  // A guest is never a moderator, even on its own profile.
  auto admin = Client().GraphQl(alice, "mutation { admin_profile_modify(ID: \"" + aliceId + "\", Profile: {Coins: 99999}) { Coins } }");
  // Owning the profile is not enough here. The operation asks for a moderator, whoever the ID
  // belongs to.
  EXPECT_EQ(admin.ErrorType(), "Unauthorized");
  EXPECT_TRUE(admin.body["data"]["admin_profile_modify"].is_null());
}

TEST_P(GameApiTest, BrokenRequestsGetErrorAnswersAndTheServiceCarriesOn) {
  TestCredentials guest = Client().Guest();
  const auto& c = Config();
  // Signs the broken body correctly, so the request passes the signature check and the error comes
  // from the body itself.
  auto sendBody = [&](const std::string& body) {
    auto headers = SignGraphQl(guest, c.AppsyncHost(), "/graphql", c.region, body, FormatAmzDate(Clock().NowSeconds()));
    return Client().SendSigned(headers, body);
  };
  struct Case {
    std::string body;
    std::string errorType;
  };
  // The error type tells how far a request got: MalformedHttpRequestException for a body that is
  // not a JSON query, InvalidSyntax for a query that does not parse, and ValidationError for one
  // that parses but does not fit the schema. The long runs of brackets check that deep nesting
  // ends in an ordinary answer.
  const std::vector<Case> cases = {
      {"not json", "MalformedHttpRequestException"},
      {"{\"no\": \"query\"}", "MalformedHttpRequestException"},
      {std::string(100, '[') , "MalformedHttpRequestException"},
      {QueryBody("mutation { Profile: profile_login(Device: \"d\" { ID } }"), "InvalidSyntax"},
      {QueryBody("query { nothing_here }"), "ValidationError"},
      {QueryBody("query { val: timestamp { x } }"), "ValidationError"},
      {QueryBody("mutation { Profile: profile_login(Device: \"d\", Version: \"1\") { NoSuchField } }"), "ValidationError"},
      {QueryBody("mutation { Profile: profile_login(Device: 5, Version: \"1\") { ID } }"), "ValidationError"},
      {QueryBody("mutation { Profile: profile_login(Version: \"1\") { ID } }"), "ValidationError"},
      {QueryBody("mutation { Profile: profile_login(Device: \"d\", Version: \"1\") }"), "ValidationError"},
      {QueryBody(std::string(40, '{')), "InvalidSyntax"},
      {QueryBody("{ a: config ... on X { y } }"), "InvalidSyntax"},
  };
  for (const auto& k : cases) {
    auto a = sendBody(k.body);
    EXPECT_EQ(a.ErrorType(), k.errorType) << k.body.substr(0, 80) << " → " << a.body.dump();
  }
  auto syntax = sendBody(QueryBody("query {\n  val: timestamp\n  )\n}"));
  // Lines and columns count from 1: the stray bracket is on the third line, after two spaces. The
  // client reads this position, so sourceName is present even though it is null.
  EXPECT_EQ(syntax.body["errors"][0]["locations"][0], (json{{"line", 3}, {"column", 3}, {"sourceName", nullptr}}));

  // Bodies above the limit are refused before anything reads them.
  auto huge = sendBody(QueryBody("query { val: timestamp } #" + std::string(300 * 1024, 'x')));
  // The query itself is valid and the padding is a comment, so size is the one reason to refuse
  // it.
  EXPECT_EQ(huge.status, 413);

  // The identity service speaks a different protocol from GraphQL: the error name is in "__type"
  // and not in an "errors" list.
  auto unknownTarget = Client().Identity("DeleteEverything", json::object());
  EXPECT_EQ(json::parse(unknownTarget.body)["__type"], "UnknownOperationException");
  auto noTarget = Client().Http().Send("POST", Client().Url(c.IdentityHost(), "/"),
                                       {{"Content-Type", "application/x-amz-json-1.1"}}, "{}");
  EXPECT_EQ(noTarget.status, 400);
  // One port serves several services, told apart by host name, so a name under the right suffix
  // that no service uses ends in 404.
  auto unknownHost = Client().Http().Send("GET", Client().Url("nobody." + c.hostSuffix, "/"));
  EXPECT_EQ(unknownHost.status, 404);

  // Shows that none of the requests above has stopped the service or spoiled the guest's grant.
  EXPECT_EQ(Client().GraphQl(guest, "query { val: timestamp }").body["data"]["val"], Clock().NowSeconds());
}

TEST_P(GameApiTest, AcceptsTheDocumentsTheGameSends) {
  TestCredentials guest = Client().Guest();
  const std::string id = Client().Login(guest);
  // After the game's template step: dropped arguments leave a stray leading comma, quotes escaped.
  auto select = Client().GraphQl(guest, "mutation { Profile: profile_select( , ID: \"" + id +
                                            "\", Ball: \"b1\") { CurrentBall } }");
  // GraphQL treats commas as white space, so the stray one must not be taken for a syntax error.
  EXPECT_EQ(select.body["data"], (json{{"Profile", {{"CurrentBall", "b1"}}}}));
  auto attribution = Client().GraphQl(
      guest, "mutation { Profile: profile_attribution(ID: \"" + id + "\", Data: \"{\\\"media\\\":\\\"x \\\\\\\\ y\\\"}\") { Attribution } }");
  // One level of escaping is removed, the GraphQL one. The backslash inside the value stays
  // doubled, so the stored text is still valid JSON.
  EXPECT_EQ(attribution.body["data"]["Profile"]["Attribution"], "{\"media\":\"x \\\\ y\"}");
  auto deleted = Client().GraphQl(guest, "mutation { profile_delete(ID: \"" + id + "\") }");
  // The result is a plain boolean, which is why the document has no list of fields after the call.
  EXPECT_EQ(deleted.body["data"]["profile_delete"], true);
  auto after = Client().GraphQl(guest, "mutation { Profile: profile_classic_start(ID: \"" + id + "\", Course: \"GreenPark\") { Coins } }");
  // A deleted ID gets the same answer as someone else's profile, since it no longer belongs to the
  // caller.
  EXPECT_EQ(after.ErrorType(), "Unauthorized");
  // A fresh sign-in of the same identity starts a new profile.
  EXPECT_NE(Client().Login(guest), id);
}

GOLF_ON_EVERY_STORE(GameApiTest);

}  // namespace
}  // namespace golf::service::test

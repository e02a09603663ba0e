// Requests the fuzz targets found mishandled, each with the answer it must get.
#include "tests/service/service_fixture.h"

namespace golf::service::test {
namespace {

class FuzzedInputTest : public ServiceTest {};

// Error messages quote what was sent: one byte of a character the GraphQL parser stops at, or a
// header that is no UTF-8. Writing such a message used to fail, and the service answered 500.
TEST_P(FuzzedInputTest, MessagesQuotingBrokenTextStillGetTheirErrorAnswer) {
  TestCredentials guest = Client().Guest();
  const std::vector<std::string> queries = {
      "mutation { profileAndRewards: profile_classic_finish\xD8\xAD""D: \"a1\", Course: \"GreenPark\") { Profile { Coins } } }",
      "query { \xC3\xA9 }",
  };
  for (const auto& query : queries) {
    auto answer = Client().GraphQl(guest, query);
    EXPECT_EQ(answer.status, 400) << query;
    EXPECT_EQ(answer.ErrorType(), "InvalidSyntax") << query;
  }

  auto unknown = Client().Http().Send("POST", Client().Url(Config().UserPoolHost(), "/"),
                                      {{"Content-Type", "application/x-amz-json-1.1"},
                                       {"X-Amz-Target", "AWSCognitoIdentityProviderService.Initiate\xFF"}},
                                      "{}");
  EXPECT_EQ(unknown.status, 400) << unknown.body;
  EXPECT_TRUE(json::accept(unknown.body)) << unknown.body;
}

GOLF_ON_EVERY_STORE(FuzzedInputTest);

}  // namespace
}  // namespace golf::service::test

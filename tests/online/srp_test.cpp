// Expected values come from a separate implementation of the same steps (Python's hashlib, hmac
// and built-in integers), not from this code.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "online/aws_utils.h"
#include "online/signing_date_time.h"
#include "online/srp.h"

namespace {
using golf::AwsUtils;
using golf::SRP;

// A fixed private value, so the public value, the key and the signature come out the same in each
// run and can be compared with stored results.
const golf::BigInteger SmallA = golf::BigInteger::FromHex(
    "1234567890abcdef1234567890abcdef1234567890abcdef1234567890abcdef1234567890abcdef1234567890abcdef1234567890abcdef"
    "1234567890abcdef");

// Builds 1 + 190 * 2 = 381 hex digits: an odd count, and far fewer than the 768 of N, so the value
// is nonzero and below N and passes the check against multiples of N.
std::string ServerB() {
  std::string b = "7";
  for (int i = 0; i < 190; ++i) b += "3b";
  return b;
}

class SrpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // 1583222709 is 3 March 2020, 08:05:09 UTC. The single-digit day matters: the timestamp must
    // read "Mar 3", with no padding.
    golf::SigningDateTime::SetDeviceClock([] { return golf::UtcTime(std::chrono::seconds(1583222709)); });
  }
  // The device clock is set through a static call and would otherwise stay pinned for tests that
  // run later in the same process.
  void TearDown() override { golf::SigningDateTime::SetDeviceClock(nullptr); }
};

TEST_F(SrpTest, MultiplierAndPublicValue) {
  SRP srp("moderator", "S3cret!pw", "eu-west-1_Ab12Cd", "clientid", "clientsecret", SmallA);
  EXPECT_EQ(srp.K().ToHex(), "538282c4354742d7cbbde2359fcf67f9f5b3a6b08791e5011b43b8a5b66d9ee6");
  EXPECT_EQ(srp.LargeA().ToHex().substr(0, 16), "43d2d516d47d976a");
  EXPECT_EQ(srp.PoolName(), "Ab12Cd");
  // The pool name is the part between the first and the second underscore, so "_extra" is dropped.
  EXPECT_EQ(SRP("m", "p", "eu-west-1_Ab12Cd_extra", "c", "", SmallA).PoolName(), "Ab12Cd");
  // 768 hex digits are 4 bits each, which makes N a 3072-bit number.
  EXPECT_EQ(SRP::NHex().size(), 768u);
}

TEST_F(SrpTest, KeyAndClaimSignatureAreStable) {
  SRP srp("moderator", "S3cret!pw", "eu-west-1_Ab12Cd", "clientid", "clientsecret", SmallA);
  golf::Bytes key = srp.get_password_authentication_key("moderator-uuid", "S3cret!pw", ServerB(), "9f3a");
  // 32 hex digits, so the derived key is 16 bytes long.
  EXPECT_EQ(AwsUtils::ToHex(key, true), "32c55f99f28952effb4fa17d1ab4ef66");

  // Takes no password: the one given to the constructor is used. The signature covers the
  // timestamp, so it is stable only while the clock is pinned.
  auto body = nlohmann::json::parse(
      srp.process_challenge("moderator-uuid", "9f3a", ServerB(), "b3BhcXVlIHNlY3JldCBibG9jayBmcm9tIHRoZSBwb29s"));
  const auto& responses = body.at("ChallengeResponses");
  EXPECT_EQ(responses.at("TIMESTAMP"), "Tue Mar 3 08:05:09 UTC 2020");
  EXPECT_EQ(responses.at("PASSWORD_CLAIM_SIGNATURE"), "LeiDhM+ECw3vWbpQZTxBym0IAol46USlLAHQB4vE8ui=");
  EXPECT_EQ(responses.at("SECRET_HASH"), "hl4K01EARuYY8XxWHh3sTaZhjVPD2kt6i2XlsbI7AXJ=");
  EXPECT_EQ(body.at("ChallengeName"), "PASSWORD_VERIFIER");
  EXPECT_EQ(body.at("ClientId"), "clientid");
}

TEST_F(SrpTest, BodiesKeepMemberOrderAndSecretHashRules) {
  SRP withSecret("moderator", "pw", "eu-west-1_Ab12Cd", "clientid", "clientsecret", SmallA);
  const std::string auth = withSecret.get_auth_params();
  // Searches the raw text, because nlohmann::json sorts object keys when parsing and would hide
  // the order in which the members were written.
  EXPECT_EQ(auth.find("{\"AuthParameters\":{\"USERNAME\":\"moderator\",\"SRP_A\":\""), 0u) << auth;
  EXPECT_LT(auth.find("\"SECRET_HASH\""), auth.find("\"ClientId\":\"clientid\",\"AuthFlow\":\"USER_SRP_AUTH\"}"));

  // With an empty client secret the two bodies differ: the sign-in request keeps SECRET_HASH as an
  // empty string, while the challenge answer leaves the member out.
  SRP noSecret("moderator", "pw", "eu-west-1_Ab12Cd", "clientid", "", SmallA);
  EXPECT_EQ(nlohmann::json::parse(noSecret.get_auth_params())["AuthParameters"]["SECRET_HASH"], "");
  const std::string raw = noSecret.process_challenge("u", "01", ServerB(), "c2VjcmV0");
  EXPECT_FALSE(nlohmann::json::parse(raw)["ChallengeResponses"].contains("SECRET_HASH"));
  EXPECT_EQ(raw.find("{\"ChallengeResponses\":{\"TIMESTAMP\":\"Tue Mar 3 08:05:09 UTC 2020\",\"USERNAME\":\"u\","), 0u) << raw;
}

TEST_F(SrpTest, FreshPrivateValueEverySignIn) {
  // No private value is passed here, so each object makes its own, and the public values must
  // differ.
  SRP first("m", "pw", "eu-west-1_Ab12Cd", "c", "s");
  SRP second("m", "pw", "eu-west-1_Ab12Cd", "c", "s");
  EXPECT_FALSE(first.LargeA() == second.LargeA());
  // A server value that is not hexadecimal is refused.
  EXPECT_THROW(first.get_password_authentication_key("m", "pw", "zz", "01"), std::invalid_argument);
  // Nor is a multiple of N, which would fix the session key.
  EXPECT_THROW(first.get_password_authentication_key("m", "pw", "0", "01"), std::runtime_error);
}

}  // namespace

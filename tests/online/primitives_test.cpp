// Hashing, signing and clock primitives against values computed independently from the
// published algorithms.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "online/aws_utils.h"
#include "online/graphql.h"
#include "online/logging.h"
#include "online/ntp.h"
#include "online/signing_date_time.h"

namespace {
using golf::AwsUtils;
using golf::Bytes;
using golf::SigningDateTime;
using golf::UtcTime;

TEST(AwsUtilsTest, HexHashHmacBase64AndMd5) {
  // The last flag pads to 32 bytes: one byte gives two digits, and 62 zeros go in front to make
  // 64.
  EXPECT_EQ(AwsUtils::ToHex({0x0a}, true, true), std::string(62, '0') + "0a");
  // With false as the second argument the digits come out in upper case.
  EXPECT_EQ(AwsUtils::ToHex({0xab, 0x01}, false), "AB01");
  EXPECT_EQ(AwsUtils::SHA256_from_utf8_string("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // 61 62 63 are the bytes of "abc". The hex version must hash the bytes and not the digits.
  EXPECT_EQ(AwsUtils::SHA256_from_hex_string("616263"), AwsUtils::SHA256_from_utf8_string("abc"));
  // RFC 4231 test case 2.
  EXPECT_EQ(AwsUtils::ToHex(AwsUtils::HmacSHA256("what do ya want for nothing?", AwsUtils::Utf8("Jefe")), true),
            "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
  // Seven bytes are two groups of three and one left over, hence the two padding signs.
  EXPECT_EQ(AwsUtils::ToBase64(AwsUtils::Utf8("hello!?")), "aGVsbG8hPw==");
  EXPECT_EQ(AwsUtils::FromBase64("aGVsbG8hPw=="), AwsUtils::Utf8("hello!?"));
  // Three characters are not a whole group of four, so the text is refused instead of being
  // decoded in part.
  EXPECT_THROW(AwsUtils::FromBase64("abc"), std::invalid_argument);
  EXPECT_EQ(AwsUtils::MD5_upper_hex("hello"), "5D41402ABC4B2A76B9719D911017C592");
}

TEST(AwsUtilsTest, HexPaddingAndBigNumbers) {
  struct Case {
    long value;
    const char* hex;
  };
  // A zero goes in front when the first digit is 8 or higher, so that the number does not read as
  // negative: 15 is "0f" and 255 is "0ff", while 564 stays "234". The number of digits may
  // therefore be odd.
  for (const auto& c : {Case{15, "0f"}, Case{7, "7"}, Case{255, "0ff"}, Case{564, "234"}, Case{0, "0"}}) {
    EXPECT_EQ(golf::BigInteger(c.value).ToHex(), c.hex) << c.value;
  }
  // An odd number of digits gets one zero in front. With an even number, two zeros are added if
  // the first digit is 8 or higher, as for "9f"; "7f" and "08f1" stay as they are.
  EXPECT_EQ(AwsUtils::ToPadHex("abc"), "0abc");
  EXPECT_EQ(AwsUtils::ToPadHex("9f"), "009f");
  EXPECT_EQ(AwsUtils::ToPadHex("7f"), "7f");
  EXPECT_EQ(AwsUtils::ToPadHex("08f1"), "08f1");
  // Read as two's complement this would be -1; here it must stay positive.
  EXPECT_EQ(AwsUtils::HexToPositiveBigInteger("ff"), golf::BigInteger(255));
  EXPECT_EQ(AwsUtils::FromHexToBytes("0aFf"), (Bytes{0x0a, 0xff}));
  // A negative base comes back into 0 .. m-1.
  EXPECT_EQ(AwsUtils::Pow(golf::BigInteger(-3), golf::BigInteger(3), golf::BigInteger(7)), golf::BigInteger(1));
  // Little-endian two's complement: 0xff 0xff is -1, 0x01 0x80 is -32767.
  EXPECT_EQ(AwsUtils::FromLittleEndianTwosComplement({0xff, 0xff}), golf::BigInteger(-1));
  EXPECT_EQ(AwsUtils::FromLittleEndianTwosComplement({0x01, 0x80}), golf::BigInteger(-32767));
  // The last byte is the highest, and 0x7f leaves its sign bit clear, so the value is positive.
  EXPECT_EQ(AwsUtils::FromLittleEndianTwosComplement({0x01, 0x7f}), golf::BigInteger(0x7f01));
}

TEST(SigV4Test, SigningKeyMatchesAwsPublishedExample) {
  // The arguments are the secret, the day, the region and the service. The service is "iam" here,
  // while Sign uses "appsync".
  Bytes key = golf::GraphQL::_getSignatureKey("wJalrXUtnFEMI/K7MDENG+bPxRfiCYEXAMPLEKEY", "20120215", "us-east-1", "iam");
  EXPECT_EQ(AwsUtils::ToHex(key, true), "f4780e2d9f65fa895f9c67b32ce1baf0b0d8a43505a000a1a9e090d414db404d");
}

TEST(SigV4Test, FixedRequestMatchesIndependentComputation) {
  // The space after the colon matters, since the hash covers the exact bytes sent and BuildBody
  // writes the body with that space.
  const std::string body = "{\"query\": \"query { val: timestamp }\"}";
  golf::SigV4Input input{"AKIDEXAMPLE",
                         "wJalrXUtnFEMI/K7MDENG+bPxRfiCYEXAMPLEKEY",
                         "abcdefghij.appsync-api.eu-west-1.amazonaws.com",
                         "/graphql",
                         "eu-west-1",
                         AwsUtils::SHA256_from_utf8_string(body),
                         UtcTime(std::chrono::seconds(1609459199))};
  // The stages are checked in the order they are computed: payload hash, canonical request, string
  // to sign, signature. The first one that fails shows where a mistake entered.
  EXPECT_EQ(input.payloadHash, "ade11c5b6ef9d5cac9e2dd553e75ef564264a128a424a0336ed396799f405fd5");
  golf::SigV4Result out = golf::GraphQL::Sign(input);
  EXPECT_EQ(out.amzDate, "20201231T235959Z");
  // The empty line after the path is the query string, which this request does not have. The
  // headers stand in lower case and in alphabetical order, and the same order returns in the list
  // of signed names.
  EXPECT_EQ(out.canonicalRequest,
            "POST\n/graphql\n\ncontent-type:application/graphql\nhost:abcdefghij.appsync-api.eu-west-1.amazonaws.com\n"
            "x-amz-date:20201231T235959Z\n\ncontent-type;host;x-amz-date\n"
            "ade11c5b6ef9d5cac9e2dd553e75ef564264a128a424a0336ed396799f405fd5");
  // The last line is the hash of the canonical request above, so a change in any header or in the
  // body changes it.
  EXPECT_EQ(out.stringToSign,
            "AWS4-HMAC-SHA256\n20201231T235959Z\n20201231/eu-west-1/appsync/aws4_request\n"
            "2e9b8284c267cc88dbe935b1ddd1395063a4bcd30ef7cfa4340c46e6330719c2");
  EXPECT_EQ(out.signature, "4cd9326016318433c1a62152d9b26927123169014b935e467ba4f7e56eff3c2a");
  EXPECT_EQ(out.authorization,
            "AWS4-HMAC-SHA256 Credential=AKIDEXAMPLE/20201231/eu-west-1/appsync/aws4_request, "
            "SignedHeaders=content-type;host;x-amz-date, Signature=4cd9326016318433c1a62152d9b26927123169014b935e467ba4f7e56eff3c2a");
}

// The signer keeps each thread's last derived key; a new day, region or secret must never sign
// with the old one.
std::string SignatureFromAFreshKey(const golf::SigV4Input& input) {
  // Only the date and the string to sign are taken from this result. Neither depends on the
  // secret, so a wrong kept key cannot spoil the comparison value.
  const golf::SigV4Result out = golf::GraphQL::Sign(input);
  // The first eight characters of the time stamp are the day, as in 20201231 from
  // 20201231T235959Z.
  const Bytes key = golf::GraphQL::_getSignatureKey(input.secretKey, out.amzDate.substr(0, 8), input.region, "appsync");
  return AwsUtils::ToHex(AwsUtils::HmacSHA256(out.stringToSign, key), true);
}

golf::SigV4Input SigningInput(std::string secret, std::string region, int64_t unixSeconds) {
  return {"AKIDEXAMPLE", std::move(secret), "abcdefghij.appsync-api.eu-west-1.amazonaws.com", "/graphql",
          std::move(region), AwsUtils::SHA256_from_utf8_string("{}"), UtcTime(std::chrono::seconds(unixSeconds))};
}

TEST(SigV4Test, KeptKeyFollowsTheDayTheRegionAndTheSecret) {
  constexpr int64_t LastSecondOf2020 = 1609459199;
  // From step to step the day moves on and back, then the secret changes, then the region, then
  // both return. The last entry is a minute earlier on the same day, where a kept key is still
  // right.
  const golf::SigV4Input sequence[] = {
      SigningInput("secret-a", "eu-west-1", LastSecondOf2020),      SigningInput("secret-a", "eu-west-1", LastSecondOf2020 + 1),
      SigningInput("secret-a", "eu-west-1", LastSecondOf2020),      SigningInput("secret-b", "eu-west-1", LastSecondOf2020),
      SigningInput("secret-b", "us-east-1", LastSecondOf2020),      SigningInput("secret-a", "eu-west-1", LastSecondOf2020),
      SigningInput("secret-a", "eu-west-1", LastSecondOf2020 - 60),
  };
  for (const auto& input : sequence) {
    // Has to come before SignatureFromAFreshKey, which calls Sign with the same input and would
    // renew the kept key first.
    const std::string signature = golf::GraphQL::Sign(input).signature;  // the first after a change of input
    EXPECT_EQ(signature, SignatureFromAFreshKey(input))
        << input.secretKey << " " << input.region << " " << SigningDateTime::AmzDate(input.time);
  }
}

TEST(SigV4Test, ThreadsSigningAtOnceKeepTheirOwnKeys) {
  std::vector<golf::SigV4Input> inputs;
  std::vector<std::string> expected;
  for (int t = 0; t < 8; ++t) {
    // Even entries fall on the last day of 2020 and odd ones on the first of 2021, so neighbours
    // differ in day as well as in secret.
    inputs.push_back(SigningInput("secret-" + std::to_string(t), "eu-west-1", 1609459199 + t % 2));
    // Computed before the threads start, so the expected values come from a single thread.
    expected.push_back(SignatureFromAFreshKey(inputs.back()));
  }
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    // The index is captured by value, because the loop changes its own copy while the threads run.
    threads.emplace_back([&, t] {
      for (int i = 0; i < 200; ++i) {
        // Each thread starts at its own input and moves on by one every round: thread 3 signs 3,
        // 4, 5 and so on. The key thus changes with each signature, while other threads sign with
        // different ones.
        const auto& input = inputs[static_cast<size_t>((t + i) % 8)];
        if (golf::GraphQL::Sign(input).signature != expected[static_cast<size_t>((t + i) % 8)]) ++wrong;
      }
    });
  }
  // The counter is read after the join, when no thread can still add to it.
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
}

TEST(SigningClockTest, FormatsAreFixedWhateverTheLocale) {
  UtcTime t = UtcTime(std::chrono::seconds(1583222709));  // 2020-03-03 08:05:09 UTC, a Tuesday
  EXPECT_EQ(SigningDateTime::AmzDate(t), "20200303T080509Z");
  EXPECT_EQ(SigningDateTime::DateStamp(t), "20200303");
  // Day and month names are English, and the day of the month has no leading zero: "Mar 3", not
  // "Mar 03".
  EXPECT_EQ(SigningDateTime::SrpTimestamp(t), "Tue Mar 3 08:05:09 UTC 2020");
  // 312345 ms are 5 minutes and 12.345 seconds, and the fraction always shows seven digits.
  EXPECT_EQ(SigningDateTime::TimeSpanText(std::chrono::milliseconds(312345)), "00:05:12.3450000");
  // The sign stands once in front of the whole text, and the parts are those of 120001 ms: two
  // minutes and one millisecond.
  EXPECT_EQ(SigningDateTime::TimeSpanText(std::chrono::milliseconds(-120001)), "-00:02:00.0010000");
  // 90000000 ms are 25 hours, written as one day, a dot and one hour. Below a day, the day part is
  // left out.
  EXPECT_EQ(SigningDateTime::TimeSpanText(std::chrono::milliseconds(90000000)), "1.01:00:00.0000000");
}

TEST(SigningClockTest, NtpReplyTransmitTime) {
  std::vector<uint8_t> reply(48, 0);
  reply[0] = 0x1C;  // version 3, mode 4 (server)
  reply[1] = 1;     // stratum 1
  // 3818448000 s after 1900 = 2021-01-01T00:00:00Z; fraction 2^31 = half a second.
  const uint32_t seconds = 3818448000u;
  // Network byte order puts the highest byte first, at position 40.
  for (int i = 0; i < 4; ++i) reply[40 + i] = static_cast<uint8_t>(seconds >> (24 - 8 * i));
  // The epochs of 1900 and 1970 lie 2208988800 seconds apart, and 3818448000 less that is
  // 1609459200.
  EXPECT_EQ(golf::NTP::ReadTransmitTime(reply), UtcTime(std::chrono::milliseconds(1609459200000)));
  // The top bit of the 32-bit fraction stands for half a second, so the result grows by 500 ms.
  reply[44] = 0x80;
  EXPECT_EQ(golf::NTP::ReadTransmitTime(reply), UtcTime(std::chrono::milliseconds(1609459200500)));
  EXPECT_EQ(golf::NTP::SwapEndianness(0x11223344u), 0x44332211u);

  // Answers that must not set the clock: a client's own packet echoed, an unsynchronised or
  // kiss-of-death server, no transmit time.
  auto echoed = reply, alarm = reply, kiss = reply, empty = reply;
  // The low three bits are the mode: 0x1B has 3, a client, where 0x1C has 4, a server.
  echoed[0] = 0x1B;
  // The two highest bits are the leap indicator. Both are set in 0xDC, which means an
  // unsynchronised clock, while version and mode stay valid.
  alarm[0] = 0xDC;
  // Stratum 0 marks a kiss-of-death packet.
  kiss[1] = 0;
  // Clears seconds and fraction together, bytes 40 to 47. Taken as a time, zero would lie in the
  // year 1900.
  std::fill(empty.begin() + 40, empty.end(), 0);
  for (const auto& bad : {echoed, alarm, kiss, empty}) EXPECT_THROW(golf::NTP::ReadTransmitTime(bad), std::runtime_error);
}

TEST(LoggingTest, DefaultLoggerWritesTheEngineLogAndCanBeReplaced) {
  engine::ScopedLogCapture log;
  golf::Logging::Logger().LogWarning("w");
  golf::Logging::Logger().LogError("e");
  EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "w"));
  EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "e"));

  struct Counting : golf::ILogger {
    int lines = 0;
    void Log(std::string_view) override { ++lines; }
    void LogWarning(std::string_view) override { ++lines; }
    void LogError(std::string_view) override { ++lines; }
  };
  // The test keeps its own reference, so the count can still be read after the logger has been
  // replaced.
  auto counting = std::make_shared<Counting>();
  golf::Logging::SetLogger(counting);
  golf::Logging::Logger().Log("i");
  golf::Logging::SetLogger(nullptr);  // back to the engine log
  golf::Logging::Logger().Log("after");
  // Just "i" was counted: "after" was logged once the null logger had brought the engine log back.
  EXPECT_EQ(counting->lines, 1);
  EXPECT_TRUE(log->Contains(engine::LogLevel::Info, "after"));
}

}  // namespace

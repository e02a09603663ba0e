#pragma once
// A small SigV4 signer for the tests, written from the published algorithm with the game's inputs
// (POST, content type, host and date signed, empty query).
#include <string>

#include "tests/service/https_client.h"

namespace golf::service::test {

struct TestCredentials {
  std::string identityId;
  std::string accessKeyId;
  std::string secretKey;
  std::string sessionToken;
  long long expiration = 0;
};

// "yyyyMMddTHHmmssZ" of a Unix time.
std::string FormatAmzDate(long long unixSeconds);

// The headers of a signed game API request for the body.
HeaderList SignGraphQl(const TestCredentials& credentials, const std::string& host, const std::string& uri,
                       const std::string& region, const std::string& body, const std::string& amzDate);

std::string HexSha256(const std::string& data);
std::string HmacSha256(const std::string& key, const std::string& data);
std::string Base64(const std::string& bytes);

}  // namespace golf::service::test

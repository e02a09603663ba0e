/*
 * Signs GraphQL requests with AWS Signature Version 4. The body's hash goes into a canonical
 * request, that text's hash goes into the string to sign, and a key derived from the secret signs
 * the result. The signed text must match the request byte for byte, so the host, path, body and
 * date passed in have to be the ones sent.
 */
#include "tests/service/test_sigv4_signer.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/sha.h>

#include <cstdio>
#include <ctime>

namespace golf::service::test {

// Uses UTC whatever the local time zone: 1700000000 gives 20231114T221320Z.
std::string FormatAmzDate(long long unixSeconds) {
  std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &tm);
  return text;
}

std::string HexSha256(const std::string& data) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest);
  std::string hex;
  char two[3];
  for (unsigned char c : digest) {
    std::snprintf(two, sizeof two, "%02x", c);
    hex += two;
  }
  return hex;
}

// Returns raw bytes, not hex, so a result can serve directly as the next key; the explicit length
// keeps zero bytes inside it.
std::string HmacSha256(const std::string& key, const std::string& data) {
  unsigned char out[32];
  unsigned int length = 0;
  HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(data.data()),
       data.size(), out, &length);
  return std::string(reinterpret_cast<char*>(out), length);
}

std::string Base64(const std::string& bytes) {
  // EVP_EncodeBlock also writes a closing zero byte, hence the extra one. For 5 bytes the buffer
  // is 4 * 2 + 1 = 9, n is 8, and the resize drops the zero.
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  out.resize(static_cast<size_t>(n));
  return out;
}

HeaderList SignGraphQl(const TestCredentials& c, const std::string& host, const std::string& uri,
                       const std::string& region, const std::string& body, const std::string& amzDate) {
  const std::string contentType = "application/graphql";
  const std::string dateStamp = amzDate.substr(0, 8);
  const std::string signedHeaders = "content-type;host;x-amz-date";
  // Header names are lower case, sorted, and in the same order as signedHeaders. The empty line
  // after the path stands for an empty query string.
  const std::string canonical = "POST\n" + uri + "\n\ncontent-type:" + contentType + "\nhost:" + host +
                                "\nx-amz-date:" + amzDate + "\n\n" + signedHeaders + "\n" + HexSha256(body);
  const std::string scope = dateStamp + "/" + region + "/appsync/aws4_request";
  const std::string toSign = "AWS4-HMAC-SHA256\n" + amzDate + "\n" + scope + "\n" + HexSha256(canonical);
  // Each result keys the next step, in the same order as the parts of scope; another order gives a
  // different signature.
  std::string key = HmacSha256("AWS4" + c.secretKey, dateStamp);
  key = HmacSha256(key, region);
  key = HmacSha256(key, "appsync");
  key = HmacSha256(key, "aws4_request");
  std::string signature;
  char two[3];
  // The unsigned type matters: a negative char would be sign-extended and print as ff.
  for (unsigned char ch : HmacSha256(key, toSign)) {
    std::snprintf(two, sizeof two, "%02x", ch);
    signature += two;
  }
  // The session token is sent but is not among the signed headers.
  return {{"Content-Type", contentType},
          {"X-Amz-Date", amzDate},
          {"X-Amz-Security-Token", c.sessionToken},
          {"Authorization", "AWS4-HMAC-SHA256 Credential=" + c.accessKeyId + "/" + scope +
                                ", SignedHeaders=" + signedHeaders + ", Signature=" + signature}};
}

}  // namespace golf::service::test

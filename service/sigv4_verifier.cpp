/*
 * Authenticates a request signed with AWS Signature Version 4 by rebuilding the signature from the
 * request as received and the secret key of the grant it names. Verify parses the Authorization
 * header, checks time, scope and required signed headers, then looks up the grant and compares
 * signatures last. The helpers apply the encoding, whitespace and date rules of the canonical
 * form, where one differing byte changes the hash. A failed check throws a SigV4Error carrying an
 * error name, a message and an HTTP status.
 */
#include "service/sigv4_verifier.h"

#include <algorithm>
#include <ctime>
#include <regex>
#include <sstream>
#include <vector>

#include "service/clock.h"
#include "service/crypto.h"

namespace golf::service {
namespace {

constexpr const char* kAlgorithm = "AWS4-HMAC-SHA256";

// Encodes byte by byte with upper-case hex digits, as SigV4 requires: a space becomes %20, not
// '+', and a UTF-8 "é" becomes %C3%A9. Paths keep their slashes; in query names and values a slash
// becomes %2F.
std::string UriEncode(const std::string& text, bool keepSlash) {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string out;
  // The unsigned type matters: a negative char would be invalid for isalnum and would index digits
  // out of range.
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~' || (keepSlash && c == '/')) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(digits[c >> 4]);
      out.push_back(digits[c & 15]);
    }
  }
  return out;
}

std::string Trim(const std::string& value) {
  std::string out;
  bool space = false;
  for (char c : value) {
    if (c == ' ' || c == '\t') {
      // A blank is only remembered here and written when another character follows, so leading and
      // trailing blanks vanish and inner runs shrink to one space: "  a \t b " gives "a b".
      space = !out.empty();
      continue;
    }
    if (space) out.push_back(' ');
    space = false;
    out.push_back(c);
  }
  return out;
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, separator)) parts.push_back(part);
  // getline reports no empty part after a final separator, so it is added here: "a;" gives "a" and
  // "". Empty text gives no parts at all.
  if (!text.empty() && text.back() == separator) parts.emplace_back();
  return parts;
}

// Returns Unix seconds, or -1 for text of the wrong form. 20231114T221320Z gives 1700000000.
std::int64_t ParseAmzDate(const std::string& text) {
  static const std::regex pattern("(\\d{4})(\\d{2})(\\d{2})T(\\d{2})(\\d{2})(\\d{2})Z");
  std::smatch m;
  if (!std::regex_match(text, m, pattern)) return -1;
  std::tm tm{};
  tm.tm_year = std::stoi(m[1]) - 1900;
  tm.tm_mon = std::stoi(m[2]) - 1;
  tm.tm_mday = std::stoi(m[3]);
  tm.tm_hour = std::stoi(m[4]);
  tm.tm_min = std::stoi(m[5]);
  tm.tm_sec = std::stoi(m[6]);
  // Second 60 is let through for leap seconds; timegm carries it into the next minute.
  if (tm.tm_mon > 11 || tm.tm_mday < 1 || tm.tm_mday > 31 || tm.tm_hour > 23 || tm.tm_min > 59 || tm.tm_sec > 60) return -1;
  // timegm reads the fields as UTC; mktime would shift them by the host's time zone and upset the
  // skew check.
  return static_cast<std::int64_t>(timegm(&tm));
}

struct Authorization {
  std::string accessKeyId, date, region, service, terminal;
  std::vector<std::string> signedHeaders;
  // Kept beside the split list because the canonical request repeats this text exactly as the
  // client sent it.
  std::string signedHeadersText;
  std::string signature;
};

// Checks only the header's form; Verify compares the values. Items without '=' and unknown keys
// are skipped, and when a key is repeated the last one counts.
Authorization ParseAuthorization(const std::string& header) {
  const std::string prefix = std::string(kAlgorithm) + " ";
  if (header.rfind(prefix, 0) != 0) {
    throw SigV4Error("IncompleteSignatureException", "Unsupported authorization type; expected AWS4-HMAC-SHA256", 403);
  }
  Authorization a;
  std::string credential;
  bool haveCredential = false, haveSigned = false, haveSignature = false;
  for (std::string item : Split(header.substr(prefix.size()), ',')) {
    item = Trim(item);
    auto eq = item.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = item.substr(0, eq), value = item.substr(eq + 1);
    if (key == "Credential") credential = value, haveCredential = true;
    else if (key == "SignedHeaders") a.signedHeadersText = value, haveSigned = true;
    else if (key == "Signature") a.signature = value, haveSignature = true;
  }
  if (!haveCredential || !haveSigned || !haveSignature) {
    throw SigV4Error("IncompleteSignatureException",
                     "Authorization header requires 'Credential', 'SignedHeaders' and 'Signature' parameters. "
                     "Authorization=" + std::string(kAlgorithm) + " ...",
                     403);
  }
  auto scope = Split(credential, '/');
  // "KEY1/20231114/local-1/svc/aws4_request" splits into the five parts wanted; a slash inside the
  // key id would make six and be refused.
  if (scope.size() != 5 || scope[0].empty() || scope[4] != "aws4_request") {
    throw SigV4Error("IncompleteSignatureException",
                     "Credential must have the form <key id>/<date>/<region>/<service>/aws4_request", 403);
  }
  a.accessKeyId = scope[0], a.date = scope[1], a.region = scope[2], a.service = scope[3], a.terminal = scope[4];
  a.signedHeaders = Split(a.signedHeadersText, ';');
  return a;
}

}  // namespace

SigV4Verifier::SigV4Verifier(const CredentialStore& credentials, const Clock& clock, std::string region,
                             std::string service, std::int64_t skewSeconds)
    : credentials_(credentials), clock_(clock), region_(std::move(region)), service_(std::move(service)),
      skew_(skewSeconds) {}

std::string SigV4Verifier::AmzDate(std::int64_t unixSeconds) {
  std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &tm);
  return text;
}

CredentialGrant SigV4Verifier::Verify(const HttpRequest& request) const {
  const std::string header = request.Header("Authorization");
  if (header.empty()) throw SigV4Error("UnauthorizedException", "You are not authorized to make this call.", 401);
  const Authorization auth = ParseAuthorization(header);

  const std::string amzDate = request.Header("X-Amz-Date");
  if (amzDate.empty()) {
    throw SigV4Error("IncompleteSignatureException",
                     "Authorization header requires existence of either a 'X-Amz-Date' or a 'Date' header.", 403);
  }
  const std::int64_t requestTime = ParseAmzDate(amzDate);
  if (requestTime < 0) {
    throw SigV4Error("IncompleteSignatureException", "X-Amz-Date must read yyyyMMddTHHmmssZ, got '" + amzDate + "'", 403);
  }
  // Read once, so that both edges of the time window and the grant's expiration are judged at the
  // same instant.
  const std::int64_t now = clock_.NowSeconds();
  const std::string minutes = std::to_string(skew_ / 60) + " min.";
  // Both edges are accepted: with a skew of 300 and now at 1700000000, request times from
  // 1699999700 to 1700000300 pass.
  if (requestTime < now - skew_) {
    throw SigV4Error("InvalidSignatureException",
                     "Signature expired: " + amzDate + " is now earlier than " + AmzDate(now - skew_) + " (" +
                         AmzDate(now) + " - " + minutes + ")",
                     403);
  }
  if (requestTime > now + skew_) {
    throw SigV4Error("InvalidSignatureException",
                     "Signature not yet current: " + amzDate + " is still later than " + AmzDate(now + skew_) + " (" +
                         AmzDate(now) + " + " + minutes + ")",
                     403);
  }
  // ParseAmzDate has matched the full 16-character form by now, so the first eight characters are
  // the day.
  if (auth.date != amzDate.substr(0, 8)) {
    throw SigV4Error("InvalidSignatureException",
                     "Date in Credential scope does not match YYYYMMDD from ISO-8601 version of date from HTTP: '" +
                         auth.date + "' != '" + amzDate.substr(0, 8) + "', from '" + amzDate + "'.",
                     403);
  }
  if (auth.region != region_) {
    throw SigV4Error("InvalidSignatureException",
                     "Credential should be scoped to a valid region, not '" + auth.region + "'.", 403);
  }
  if (auth.service != service_) {
    throw SigV4Error("InvalidSignatureException",
                     "Credential should be scoped to correct service: '" + service_ + "'.", 403);
  }
  // Signing the host ties the signature to the host name it was made for. The comparison is exact,
  // so the list must give these names in lower case.
  for (const char* required : {"host", "x-amz-date"}) {
    if (std::find(auth.signedHeaders.begin(), auth.signedHeaders.end(), required) == auth.signedHeaders.end()) {
      throw SigV4Error("InvalidSignatureException",
                       std::string("The request signature must cover the '") + required + "' header.", 403);
    }
  }

  const std::string token = request.Header("X-Amz-Security-Token");
  auto grant = credentials_.Find(auth.accessKeyId, token);
  if (!grant) {
    throw SigV4Error("UnrecognizedClientException", "The security token included in the request is invalid.", 403);
  }
  // The expiration second itself already counts as expired.
  if (now >= grant->expiration) {
    throw SigV4Error("ExpiredTokenException", "The security token included in the request is expired", 403);
  }

  // The canonical request, from what actually arrived.
  std::string canonical = request.method + "\n" + UriEncode(request.path.empty() ? "/" : request.path, true) + "\n";
  // Pairs are encoded before sorting because SigV4 orders the encoded text: "[" sorts after "A",
  // but its encoded form "%5B" sorts before it. Equal names are ordered by value.
  std::vector<std::pair<std::string, std::string>> query;
  for (const auto& [k, v] : request.query) query.emplace_back(UriEncode(k, false), UriEncode(v, false));
  std::sort(query.begin(), query.end());
  for (std::size_t i = 0; i < query.size(); ++i) {
    canonical += (i ? "&" : "") + query[i].first + "=" + query[i].second;
  }
  canonical += "\n";
  // Follows the client's own header order, which must agree with signedHeadersText below. Headers
  // outside the list do not affect the signature.
  for (const auto& name : auth.signedHeaders) {
    auto values = request.HeaderValues(name);
    // An empty name comes from a list such as "host;;x-amz-date".
    if (name.empty() || values.empty()) {
      throw SigV4Error("InvalidSignatureException", "Signed header '" + name + "' is not in the request.", 403);
    }
    std::string joined;
    // Repeated headers form one line in the order given: "a" and " b " become "a,b".
    for (std::size_t i = 0; i < values.size(); ++i) joined += (i ? "," : "") + Trim(values[i]);
    canonical += name + ":" + joined + "\n";
  }
  // Each header line already ends in a newline, so this one makes the blank line the format
  // demands. The body is hashed as received, so altering it breaks the signature.
  canonical += "\n" + auth.signedHeadersText + "\n" + crypto::ToHex(crypto::Sha256(request.body));

  const std::string scope = auth.date + "/" + auth.region + "/" + auth.service + "/aws4_request";
  const std::string stringToSign =
      std::string(kAlgorithm) + "\n" + amzDate + "\n" + scope + "\n" + crypto::ToHex(crypto::Sha256(canonical));
  // Each HMAC result keys the next as raw bytes; turning one into hex on the way would give a
  // different key. The final key holds for one day, region and service.
  std::string key = crypto::HmacSha256("AWS4" + grant->secretKey, auth.date);
  key = crypto::HmacSha256(key, auth.region);
  key = crypto::HmacSha256(key, auth.service);
  key = crypto::HmacSha256(key, "aws4_request");
  const std::string expected = crypto::ToHex(crypto::HmacSha256(key, stringToSign));
  // The comparison's duration must not tell how much of the signature matched, so an ordinary ==
  // does not belong here.
  if (!crypto::ConstantTimeEquals(expected, auth.signature)) {
    throw SigV4Error("InvalidSignatureException",
                     "The request signature we calculated does not match the signature you provided. Check your AWS "
                     "Secret Access Key and signing method. Consult the service documentation for details.",
                     403);
  }
  return *grant;
}

}  // namespace golf::service

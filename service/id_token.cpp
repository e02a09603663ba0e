/*
 * Issues and checks HMAC-signed JSON Web Tokens for user-pool logins. Both kinds of token come
 * from Issue, which builds header and claims, joins their base64url texts with a dot and signs
 * that text. VerifyIdToken goes the other way: it checks the signature over the received text
 * first and then lets CheckedLogin judge the claims. Nothing is stored, so a token stays valid
 * until its expiry as long as key, issuer and client id stay the same.
 */
#include "service/id_token.h"

#include <nlohmann/json.hpp>

#include "service/crypto.h"

namespace golf::service {

IdTokens::IdTokens(std::string signingKey, std::string issuer, std::string clientId, std::int64_t lifetimeSeconds)
    : key_(std::move(signingKey)), issuer_(std::move(issuer)), clientId_(std::move(clientId)), lifetime_(lifetimeSeconds) {}

// The "sub:" prefix keeps this use of the key apart from token signing, because a signing input is
// base64url text with dots and has no colon. The first 32 hex digits are cut 8-4-4-4-12 into the
// shape of a UUID.
std::string IdTokens::Subject(const std::string& login) const {
  // A stable subject per login that does not reveal the login.
  std::string hex = crypto::ToHex(crypto::HmacSha256(key_, "sub:" + login)).substr(0, 32);
  return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) + "-" +
         hex.substr(20, 12);
}

std::string IdTokens::Issue(const std::string& login, std::int64_t now, const char* use) const {
  nlohmann::json header = {{"alg", "HS256"}, {"typ", "JWT"}};
  nlohmann::json claims = {{"sub", Subject(login)},
                           {"iss", issuer_},
                           {"token_use", use},
                           {"auth_time", now},
                           {"iat", now},
                           {"exp", now + lifetime_},
                           {"jti", crypto::RandomUuid()}};
  // The two kinds carry client and login under different claim names. CheckedLogin wants "aud" and
  // a "token_use" of "id", so an access token is refused as a login.
  if (std::string(use) == "id") {
    claims["aud"] = clientId_;
    claims["cognito:username"] = login;
  } else {
    claims["client_id"] = clientId_;
    claims["username"] = login;
  }
  std::string signingInput = crypto::Base64UrlEncode(header.dump()) + "." + crypto::Base64UrlEncode(claims.dump());
  return signingInput + "." + crypto::Base64UrlEncode(crypto::HmacSha256(key_, signingInput));
}

std::string IdTokens::IssueIdToken(const std::string& login, std::int64_t now) const { return Issue(login, now, "id"); }
std::string IdTokens::IssueAccessToken(const std::string& login, std::int64_t now) const {
  return Issue(login, now, "access");
}

std::optional<std::string> IdTokens::VerifyIdToken(const std::string& token, std::int64_t now) const {
  // Bounds the work before any decoding or hashing is done.
  if (token.size() > 8192) return std::nullopt;
  auto firstDot = token.find('.');
  auto lastDot = token.rfind('.');
  if (firstDot == std::string::npos || firstDot == lastDot) return std::nullopt;
  const std::string signingInput = token.substr(0, lastDot);
  auto signature = crypto::Base64UrlDecode(token.substr(lastDot + 1));
  // The signature covers the text exactly as received, so it is checked before any JSON is parsed.
  if (!signature || !crypto::ConstantTimeEquals(*signature, crypto::HmacSha256(key_, signingInput))) return std::nullopt;
  auto headerText = crypto::Base64UrlDecode(token.substr(0, firstDot));
  auto claimsText = crypto::Base64UrlDecode(token.substr(firstDot + 1, lastDot - firstDot - 1));
  if (!headerText || !claimsText) return std::nullopt;
  // value() throws when a claim is there with another type, such as a number for "iss"; that
  // counts as an invalid token.
  try {
    return CheckedLogin(*headerText, *claimsText, now);
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
}

std::optional<std::string> IdTokens::CheckedLogin(const std::string& headerText, const std::string& claimsText,
                                                  std::int64_t now) const {
  auto header = nlohmann::json::parse(headerText, nullptr, false);
  auto claims = nlohmann::json::parse(claimsText, nullptr, false);
  if (!header.is_object() || header.value("alg", "") != "HS256" || !claims.is_object()) return std::nullopt;
  if (claims.value("iss", "") != issuer_ || claims.value("aud", "") != clientId_ ||
      claims.value("token_use", "") != "id") {
    return std::nullopt;
  }
  auto exp = claims.find("exp");
  // The expiry second itself is too late: issued at 1000 with a lifetime of 3600, a token passes
  // at 4599 and fails at 4600.
  if (exp == claims.end() || !exp->is_number_integer() || exp->get<std::int64_t>() <= now) return std::nullopt;
  auto login = claims.find("cognito:username");
  if (login == claims.end() || !login->is_string()) return std::nullopt;
  return login->get<std::string>();
}

}  // namespace golf::service

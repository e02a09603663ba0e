/*
 * Turns the JSON answers of the sign-in services into plain structs, strings or an exception
 * object. The readers of successful answers parse strictly: malformed JSON, a missing member or
 * one of the wrong type throws, so no half-filled grant is returned. IdentityErrorOf parses
 * leniently instead, because an error body may not be JSON, and hands its exception back rather
 * than throwing it.
 */
#include "online/identity_answers.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <stdexcept>

#include "online/cognito_exceptions.h"

namespace golf {

namespace {
// The identity pool writes the expiry as a JSON number of seconds, which may carry a fraction or
// an exponent (1.659377625E9); only a whole number of seconds that fits is a valid grant.
uint64_t ExpirationSeconds(const nlohmann::json& expiration) {
  if (expiration.is_number_unsigned()) return expiration.get<uint64_t>();
  if (expiration.is_number_float()) {
    const double seconds = expiration.get<double>();
    constexpr double Beyond = 18446744073709551616.0;  // 2^64
    // Converting a double of 2^64 or more to uint64_t is undefined, hence the strict upper bound.
    // 1.659377625E9 passes and gives 1659377625; 1.5 fails the floor test and ends in the throw
    // below.
    if (std::isfinite(seconds) && seconds >= 0 && seconds < Beyond && std::floor(seconds) == seconds) {
      return static_cast<uint64_t>(seconds);
    }
  }
  throw std::invalid_argument("Expiration is not a whole number of seconds: " + expiration.dump());
}

// A missing member and one that is not a string both read as empty, which sends IdentityErrorOf to
// its fallback instead of raising a JSON type error.
std::string TextMember(const nlohmann::json& object, const char* name) {
  const auto it = object.find(name);
  return it != object.end() && it->is_string() ? it->get<std::string>() : "";
}
}  // namespace

std::exception_ptr IdentityErrorOf(const std::string& body) {
  // With exceptions switched off, a body that does not parse gives a discarded value; that is no
  // object, so the raw body becomes the error text.
  const nlohmann::json error = nlohmann::json::parse(body, nullptr, false);
  if (error.is_object()) {
    const std::string type = TextMember(error, "__type");
    const std::string message = TextMember(error, "message");
    if (!type.empty() && !message.empty()) {
      if (auto typed = MakeCognitoException(type, message)) return typed;
    }
  }
  return std::make_exception_ptr(std::runtime_error(body));
}

std::string ReadIdentityId(const std::string& body) {
  return nlohmann::json::parse(body).at("IdentityId").get<std::string>();
}

IdentityGrant ReadIdentityGrant(const std::string& body) {
  const nlohmann::json answer = nlohmann::json::parse(body);
  const nlohmann::json& grant = answer.at("Credentials");
  return IdentityGrant{answer.at("IdentityId").get<std::string>(), grant.at("AccessKeyId").get<std::string>(),
                       grant.at("SecretKey").get<std::string>(), grant.at("SessionToken").get<std::string>(),
                       ExpirationSeconds(grant.at("Expiration"))};
}

PasswordVerifierChallenge ReadAuthChallenge(const std::string& body) {
  const nlohmann::json challenge = nlohmann::json::parse(body);
  PasswordVerifierChallenge read;
  // A missing name reads as empty and returns early like a foreign challenge, with the other
  // fields empty, so callers must test challengeName before using them.
  read.challengeName = challenge.value("ChallengeName", "");
  // Another challenge brings other parameters, so the name is checked before they are read.
  if (read.challengeName != "PASSWORD_VERIFIER") return read;
  const nlohmann::json& parameters = challenge.at("ChallengeParameters");
  read.salt = parameters.at("SALT").get<std::string>();
  read.secretBlock = parameters.at("SECRET_BLOCK").get<std::string>();
  read.userIdForSrp = parameters.at("USER_ID_FOR_SRP").get<std::string>();
  read.srpB = parameters.at("SRP_B").get<std::string>();
  return read;
}

std::string ReadIdToken(const std::string& body) {
  return nlohmann::json::parse(body).at("AuthenticationResult").at("IdToken").get<std::string>();
}

}  // namespace golf

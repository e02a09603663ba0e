/*
 * Signs moderators in with the SRP protocol through two requests in the style of Amazon Cognito.
 * InitiateAuth stores a challenge and sends out a salt, a public value and a secret block;
 * RespondToAuthChallenge takes that challenge back, checks the signature the client made from its
 * password and issues tokens. The server's own SRP secret is not stored but derived again from the
 * secret block and masterKey_, so processes sharing the store need the same key. Refusals are
 * thrown as AwsJsonError and become answers in Handle. AddUser creates the accounts that sign in
 * here.
 */
#include "service/user_pool.h"

#include <ctime>
#include <regex>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "service/clock.h"
#include "service/crypto.h"
#include "service/id_token.h"
#include "service/json_protocol.h"
#include "service/service_config.h"
#include "service/srp_verifier.h"
#include "service/storage/moderator_store.h"

namespace golf::service {
namespace {

using nlohmann::json;

// Turned into a cutoff for the store: at second 1000, challenges are measured against 820.
constexpr std::int64_t kChallengeLifetimeSeconds = 180;
constexpr std::size_t kMaxPendingChallenges = 10000;
const char* const kWrongPassword = "Incorrect username or password.";

json ParseBody(const std::string& body) {
  // The depth is checked before parsing, so a deeply nested body never reaches the parser.
  if (!JsonDepthWithin(body, 16)) throw AwsJsonError("SerializationException", "The request body nests too deeply");
  // The false argument turns off exceptions: bad JSON yields a discarded value, which the next
  // line turns into a protocol error.
  auto j = json::parse(body, nullptr, false);
  if (j.is_discarded() || !j.is_object()) throw AwsJsonError("SerializationException", "The request body is not a JSON object");
  return j;
}

// A null counts as missing, but an empty string is accepted, so a caller that needs text must
// check for it.
std::string StringMember(const json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) {
    throw AwsJsonError("InvalidParameterException", std::string("Missing required parameter ") + key);
  }
  if (!it->is_string()) throw AwsJsonError("InvalidParameterException", std::string(key) + " must be a string");
  return it->get<std::string>();
}

// The reference points into the parsed body, which must stay alive while it is used. A member of
// another type is reported as missing.
const json& ObjectMember(const json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_object()) {
    throw AwsJsonError("InvalidParameterException", std::string("Missing required parameter ") + key);
  }
  return *it;
}

// "Tue Mar 3 08:05:09 UTC 2020": English names, day without leading zero, UTC; the weekday must
// fit the date.
bool IsValidTimestamp(const std::string& text) {
  static const std::regex pattern(
      "(Sun|Mon|Tue|Wed|Thu|Fri|Sat) (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) ([1-9]|[12][0-9]|3[01]) "
      "([01][0-9]|2[0-3]):([0-5][0-9]):([0-5][0-9]) UTC ([0-9]{4})");
  std::smatch m;
  // The pattern guarantees that the conversions below get digits in range, but it still lets
  // through dates such as Feb 31.
  if (!std::regex_match(text, m, pattern)) return false;
  static const std::string months = "JanFebMarAprMayJunJulAugSepOctNovDec";
  static const std::string days = "SunMonTueWedThuFriSat";
  std::tm tm{};
  tm.tm_year = std::stoi(m[7]) - 1900;
  // Each name is three letters long, so offset / 3 is its index: Mar is at offset 6, giving month
  // 2 counted from 0.
  tm.tm_mon = static_cast<int>(months.find(m[2].str()) / 3);
  tm.tm_mday = std::stoi(m[3]);
  tm.tm_hour = std::stoi(m[4]);
  tm.tm_min = std::stoi(m[5]);
  tm.tm_sec = std::stoi(m[6]);
  // timegm carries impossible days over: Feb 31 2020 becomes Mar 2, so the day read back is 2
  // instead of 31 and the text is refused.
  std::time_t t = timegm(&tm);
  std::tm check{};
  gmtime_r(&t, &check);
  // Mar 3 2020 was a Tuesday: Tue is at offset 6, giving 2, which equals tm_wday.
  return check.tm_mday == std::stoi(m[3]) && check.tm_wday == static_cast<int>(days.find(m[1].str()) / 3);
}

}  // namespace

// The store, configuration, clock and token issuer are passed by reference and belong to the
// caller; the master key is moved in.
UserPool::UserPool(ModeratorStore& moderators, const ServiceConfig& config, const Clock& clock, const IdTokens& tokens,
                   std::string masterKey)
    : moderators_(moderators), config_(config), clock_(clock), tokens_(tokens), masterKey_(std::move(masterKey)) {}

// Only AwsJsonError becomes an answer here; other exceptions, such as a StorageError from the
// store, go on to the caller.
HttpAnswer UserPool::Handle(const HttpRequest& request) {
  try {
    if (request.method != "POST" || request.path != "/") {
      throw AwsJsonError("UnknownOperationException", "Only POST / is served here", 404);
    }
    const std::string operation =
        TargetOperation(request.Header("X-Amz-Target"), "AWSCognitoIdentityProviderService",
                        "com.amazonaws.cognito.identity.idp.model.AWSCognitoIdentityProviderService");
    CheckAwsJsonContentType(request);
    if (operation == "InitiateAuth") return AwsJsonAnswer(InitiateAuth(request.body));
    if (operation == "RespondToAuthChallenge") return AwsJsonAnswer(RespondToAuthChallenge(request.body));
    throw AwsJsonError("UnknownOperationException", "Unknown operation: '" + request.Header("X-Amz-Target") + "'");
  } catch (const AwsJsonError& error) {
    return AwsJsonErrorAnswer(error);
  }
}

// Both requests pass through this before they touch a challenge. With no client secret configured,
// a hash that was sent is ignored. Otherwise it must be the Base64 HMAC-SHA256, keyed with that
// secret, of the login followed directly by the client id; a missing hash is refused like a wrong
// one.
void UserPool::CheckClient(const std::string& clientId, const std::string& login, const std::string* secretHash) const {
  if (clientId != config_.appClientId) {
    throw AwsJsonError("ResourceNotFoundException", "User pool client " + clientId + " does not exist.");
  }
  if (config_.appClientSecret.empty()) return;
  const std::string expected = crypto::Base64Encode(crypto::HmacSha256(config_.appClientSecret, login + clientId));
  if (!secretHash || !crypto::ConstantTimeEquals(*secretHash, expected)) {
    throw AwsJsonError("NotAuthorizedException", "Unable to verify secret hash for client " + clientId);
  }
}

std::string UserPool::InitiateAuth(const std::string& text) {
  json body = ParseBody(text);
  const std::string flow = StringMember(body, "AuthFlow");
  const std::string clientId = StringMember(body, "ClientId");
  if (flow != "USER_SRP_AUTH") {
    throw AwsJsonError("InvalidParameterException", "Unsupported AuthFlow " + flow + "; this pool offers USER_SRP_AUTH");
  }
  const json& params = ObjectMember(body, "AuthParameters");
  const std::string login = StringMember(params, "USERNAME");
  const std::string clientPublic = StringMember(params, "SRP_A");
  std::string secretHash;
  const bool hasSecretHash = params.contains("SECRET_HASH") && params["SECRET_HASH"].is_string();
  if (hasSecretHash) secretHash = params["SECRET_HASH"].get<std::string>();
  CheckClient(clientId, login, hasSecretHash ? &secretHash : nullptr);
  // The upper limit is the same as in AddUser, so no login created there is turned away for its
  // length.
  if (login.empty() || login.size() > 128) throw AwsJsonError("InvalidParameterException", "Invalid USERNAME");
  if (!srp::IsAcceptableClientPublic(clientPublic)) {
    throw AwsJsonError("InvalidParameterException", "SRP_A is not a valid SRP public value");
  }

  SignInChallenge challenge;
  challenge.login = login;
  challenge.clientPublicHex = clientPublic;
  challenge.issued = clock_.NowSeconds();
  std::string saltHex;
  // Only this branch sets knownUser, and the answer step refuses a challenge without it whatever
  // its signature.
  if (auto moderator = moderators_.Find(login)) {
    saltHex = moderator->saltHex;
    challenge.verifierHex = moderator->verifierHex;
    challenge.knownUser = true;
  } else {
    // An unknown login gets a challenge that looks the same on every attempt and fails only at the
    // answer, so the pool does not tell which logins exist.
    const std::string seed = crypto::HmacSha256(masterKey_, "unknown-user:" + login);
    // The seed depends on the master key and the login alone, so the salt repeats between
    // attempts. Its first 16 bytes become 32 hex digits, and the whole seed in hex takes the place
    // of a password.
    saltHex = crypto::ToHex(seed.substr(0, 16));
    challenge.verifierHex = srp::MakeVerifier(config_.PoolName(), login, crypto::ToHex(seed), saltHex).verifierHex;
  }
  std::string secretBlock;
  std::optional<srp::ServerEphemeral> server;
  // Some secrets may yield no usable ephemeral. Since the secret is derived from the block, a
  // retry has to draw a new block.
  while (!server) {
    secretBlock = crypto::RandomBytes(64);
    server = srp::MakeServerEphemeral(challenge.verifierHex, EphemeralSecret(secretBlock));
  }
  const std::string serverPublic = server->publicHex;
  // The client carries the block itself and must send it back; the store is given only its hash to
  // find the challenge by.
  challenge.secretBlockHash = crypto::Sha256(secretBlock);
  if (!moderators_.AddChallenge(challenge, challenge.issued - kChallengeLifetimeSeconds, kMaxPendingChallenges)) {
    throw AwsJsonError("TooManyRequestsException", "Too many sign-ins in progress; try again later");
  }
  return json{{"ChallengeName", "PASSWORD_VERIFIER"},
              {"ChallengeParameters",
               {{"SALT", saltHex},
                {"SECRET_BLOCK", crypto::Base64Encode(secretBlock)},
                {"USER_ID_FOR_SRP", login},
                {"USERNAME", login},
                {"SRP_B", serverPublic}}}}
      .dump();
}

std::string UserPool::RespondToAuthChallenge(const std::string& text) {
  json body = ParseBody(text);
  const std::string name = StringMember(body, "ChallengeName");
  const std::string clientId = StringMember(body, "ClientId");
  if (name != "PASSWORD_VERIFIER") throw AwsJsonError("InvalidParameterException", "Unknown ChallengeName " + name);
  const json& responses = ObjectMember(body, "ChallengeResponses");
  const std::string login = StringMember(responses, "USERNAME");
  const std::string timestamp = StringMember(responses, "TIMESTAMP");
  const std::string secretBlockText = StringMember(responses, "PASSWORD_CLAIM_SECRET_BLOCK");
  const std::string signature = StringMember(responses, "PASSWORD_CLAIM_SIGNATURE");
  std::string secretHash;
  const bool hasSecretHash = responses.contains("SECRET_HASH") && responses["SECRET_HASH"].is_string();
  if (hasSecretHash) secretHash = responses["SECRET_HASH"].get<std::string>();
  CheckClient(clientId, login, hasSecretHash ? &secretHash : nullptr);
  // The checks up to the Base64 decoding come before the challenge is taken, so a malformed
  // request does not use it up. After TakeChallenge succeeds, any refusal means starting again
  // with InitiateAuth.
  if (!IsValidTimestamp(timestamp)) {
    throw AwsJsonError("InvalidParameterException",
                       "TIMESTAMP must read like \"Tue Mar 3 08:05:09 UTC 2020\" (UTC, English names)");
  }
  auto secretBlock = crypto::Base64Decode(secretBlockText);
  if (!secretBlock) throw AwsJsonError("InvalidParameterException", "PASSWORD_CLAIM_SECRET_BLOCK is not Base64");

  const std::int64_t now = clock_.NowSeconds();
  // Taken once: a secret block answers one claim, on whichever process it arrives.
  auto challenge = moderators_.TakeChallenge(crypto::Sha256(*secretBlock), now - kChallengeLifetimeSeconds);
  if (!challenge) throw AwsJsonError("NotAuthorizedException", "Invalid session for the user, session is expired.");
  // The same verifier and secret block as in InitiateAuth lead back to the server values whose
  // public part the client was sent.
  const auto server = srp::MakeServerEphemeral(challenge->verifierHex, EphemeralSecret(*secretBlock));
  if (!server) throw AwsJsonError("NotAuthorizedException", "Invalid session for the user, session is expired.");
  // A wrong login, a failed key and a wrong signature share one message, so the reply does not
  // tell which it was.
  if (challenge->login != login) throw AwsJsonError("NotAuthorizedException", kWrongPassword);
  auto key = srp::PasswordKey(challenge->clientPublicHex, *server, challenge->verifierHex);
  if (!key) throw AwsJsonError("NotAuthorizedException", kWrongPassword);
  // The timestamp goes in as the text received, because the client signed that exact text;
  // reformatting it would break the match.
  const std::string expected = srp::ClaimSignature(*key, config_.PoolName(), login, *secretBlock, timestamp);
  // An unknown login has gone through the same derivation up to this point and is refused like a
  // wrong password.
  if (!challenge->knownUser || !crypto::ConstantTimeEquals(expected, signature)) {
    engine::Debug::LogWarning("golf-service: refused a moderator sign-in for " + login);
    throw AwsJsonError("NotAuthorizedException", kWrongPassword);
  }
  engine::Debug::Log("golf-service: moderator " + login + " signed in");
  return json{{"ChallengeParameters", json::object()},
              {"AuthenticationResult",
               {{"AccessToken", tokens_.IssueAccessToken(login, now)},
                {"ExpiresIn", tokens_.LifetimeSeconds()},
                {"TokenType", "Bearer"},
                {"RefreshToken", crypto::Base64UrlEncode(crypto::RandomBytes(64))},
                {"IdToken", tokens_.IssueIdToken(login, now)}}}}
      .dump();
}

bool UserPool::AddUser(const std::string& login, const std::string& password) {
  static const std::regex loginPattern("[\\w.@+-]{1,128}");
  // regex_match tests the whole login, so a space or a colon anywhere refuses it.
  if (!std::regex_match(login, loginPattern)) {
    throw std::invalid_argument("a login is 1 to 128 letters, digits or . @ + - _");
  }
  if (password.size() < 8) throw std::invalid_argument("a password needs at least 8 characters");
  // Only the salt and verifier go to the store. The pool name and login are inputs too, and
  // sign-in uses them again, so changing the configured pool name affects existing accounts.
  const auto verifier = srp::MakeVerifier(config_.PoolName(), login, password);
  return moderators_.Add({login, verifier.saltHex, verifier.verifierHex}, clock_.NowSeconds());
}

// The result depends only on masterKey_ and the block, which lets the second request rebuild the
// secret of the first.
std::string UserPool::EphemeralSecret(const std::string& secretBlock) const {
  // 128 bytes, as large as a freshly drawn secret.
  std::string secret;
  // Parts '0' to '3' give four HMACs of 32 bytes each, 128 in all; the part in the label makes
  // them differ.
  for (char part = '0'; part < '4'; ++part) {
    secret += crypto::HmacSha256(masterKey_, std::string("srp-ephemeral-") + part + ":" + secretBlock);
  }
  return secret;
}

}  // namespace golf::service

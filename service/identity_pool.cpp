/*
 * Answers the two identity pool operations over AWS JSON and keeps identities as database rows
 * that are bound to a login or belong to a guest. Handle picks the operation from the X-Amz-Target
 * header and turns an AwsJsonError thrown anywhere below it into the error answer. Both operations
 * parse the body, settle the caller's login through LoginFrom, and then work on the identities
 * table in one transaction. The login comes from a verified ID token and is empty for a guest, a
 * meaning the whole file relies on.
 */
#include "service/identity_pool.h"

#include <regex>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "service/clock.h"
#include "service/credential_store.h"
#include "service/crypto.h"
#include "service/database.h"
#include "service/id_token.h"
#include "service/json_protocol.h"
#include "service/service_config.h"
#include "service/shortened_id.h"

namespace golf::service {
namespace {

using nlohmann::json;

// The depth check has to come before the parse, which would otherwise meet the nesting first. The
// parse reports bad JSON as a discarded value instead of throwing, so both failures leave here as
// the same protocol error type.
json ParseBody(const std::string& body) {
  if (!JsonDepthWithin(body, 16)) throw AwsJsonError("SerializationException", "The request body nests too deeply");
  auto j = json::parse(body, nullptr, false);
  if (j.is_discarded() || !j.is_object()) throw AwsJsonError("SerializationException", "The request body is not a JSON object");
  return j;
}

// A missing key and an explicit null give the same error; another type than string gets its own
// message.
std::string RequiredString(const json& body, const char* key) {
  auto it = body.find(key);
  if (it == body.end() || it->is_null()) {
    throw AwsJsonError("InvalidParameterException",
                       std::string("1 validation error detected: Value null at '") + key +
                           "' failed to satisfy constraint: Member must not be null");
  }
  if (!it->is_string()) throw AwsJsonError("InvalidParameterException", std::string(key) + " must be a string");
  return it->get<std::string>();
}

std::string NewIdentity(Database& tx, const ServiceConfig& config, const std::string& login, std::int64_t now) {
  std::string id = config.region + ":" + crypto::RandomUuid();
  auto insert = tx.Prepare("INSERT INTO identities(id, login, created) VALUES(?,?,?)");
  insert.Bind(1, id).Bind(3, now);
  // A guest's login is stored as NULL and not as empty text. The lookup by login can't match NULL,
  // so guest rows are never handed to a user who signs in.
  if (login.empty()) insert.BindNull(2);
  else insert.Bind(2, login);
  insert.Run();
  return id;
}

// Must run inside the caller's transaction: the lookup and the insert belong together, or two
// calls for a new login could both find no row.
std::string IdentityForLogin(Database& tx, const ServiceConfig& config, const std::string& login, std::int64_t now) {
  auto q = tx.Prepare("SELECT id FROM identities WHERE login = ?");
  q.Bind(1, login);
  if (q.Step()) return q.Text(0);
  return NewIdentity(tx, config, login, now);
}

}  // namespace

IdentityPool::IdentityPool(Database& db, const ServiceConfig& config, const Clock& clock, const IdTokens& tokens,
                           const CredentialStore& credentials)
    : db_(db), config_(config), clock_(clock), tokens_(tokens), credentials_(credentials) {}

HttpAnswer IdentityPool::Handle(const HttpRequest& request) {
  // Other exceptions than AwsJsonError, such as a database failure, pass through to the caller.
  try {
    if (request.method != "POST" || request.path != "/") {
      throw AwsJsonError("UnknownOperationException", "Only POST / is served here", 404);
    }
    // An X-Amz-Target of another service gives empty text here, which matches neither operation
    // and ends in the unknown operation error.
    const std::string operation =
        TargetOperation(request.Header("X-Amz-Target"), "AWSCognitoIdentityService",
                        "com.amazonaws.cognito.identity.model.AWSCognitoIdentityService");
    CheckAwsJsonContentType(request);
    if (operation == "GetId") return AwsJsonAnswer(GetId(request.body));
    if (operation == "GetCredentialsForIdentity") return AwsJsonAnswer(GetCredentialsForIdentity(request.body));
    throw AwsJsonError("UnknownOperationException", "Unknown operation: '" + request.Header("X-Amz-Target") + "'");
  } catch (const AwsJsonError& error) {
    return AwsJsonErrorAnswer(error);
  }
}

// The login of a Logins map: empty for none, else the verified user-pool login.
static std::string LoginFrom(const json& body, const ServiceConfig& config, const IdTokens& tokens,
                             Database& db, std::int64_t now) {
  auto it = body.find("Logins");
  // A missing, null or empty map means a guest. A map that names a login but fails a later check
  // is an error and never falls back to guest.
  if (it == body.end() || it->is_null() || (it->is_object() && it->empty())) return {};
  if (!it->is_object()) throw AwsJsonError("InvalidParameterException", "Logins must be a map of provider to token");
  // Exactly one entry is accepted, and it must be for this service's own user pool.
  if (it->size() != 1 || !it->contains(config.ProviderName())) {
    throw AwsJsonError("NotAuthorizedException", "Invalid login token. Unknown identity provider.");
  }
  const json& token = it->at(config.ProviderName());
  if (!token.is_string()) throw AwsJsonError("InvalidParameterException", "A login token must be a string");
  auto login = tokens.VerifyIdToken(token.get<std::string>(), now);
  if (!login) throw AwsJsonError("NotAuthorizedException", "Invalid login token. Token is not valid or has expired.");
  // A token outlives the deletion of its user, so the users table is asked as well.
  bool exists = db.Read([&](Database& d) {
    auto q = d.Prepare("SELECT 1 FROM users WHERE login = ?");
    q.Bind(1, *login);
    return q.Step();
  });
  if (!exists) throw AwsJsonError("NotAuthorizedException", "Invalid login token. The user no longer exists.");
  return *login;
}

std::string IdentityPool::GetId(const std::string& text) {
  json body = ParseBody(text);
  const std::string poolId = RequiredString(body, "IdentityPoolId");
  if (poolId != config_.identityPoolId) {
    throw AwsJsonError("ResourceNotFoundException", "IdentityPool '" + poolId + "' not found.");
  }
  // One reading of the clock serves both the token check and the created time of a new row.
  const std::int64_t now = clock_.NowSeconds();
  const std::string login = LoginFrom(body, config_, tokens_, db_, now);
  std::string id = db_.Transaction([&](Database& tx) {
    return login.empty() ? NewIdentity(tx, config_, {}, now) : IdentityForLogin(tx, config_, login, now);
  });
  engine::Debug::Log("golf-service: GetId " + ShortenedId(id) + (login.empty() ? " (guest)" : " (authenticated)"));
  return json{{"IdentityId", id}}.dump();
}

std::string IdentityPool::GetCredentialsForIdentity(const std::string& text) {
  json body = ParseBody(text);
  std::string id = RequiredString(body, "IdentityId");
  static const std::regex idPattern("[\\w-]{1,50}:[0-9a-f-]{1,50}");
  // Limits the id to at most 101 characters of a narrow set before it is looked up or quoted in an
  // error message.
  if (!std::regex_match(id, idPattern)) {
    throw AwsJsonError("InvalidParameterException", "1 validation error detected: Value at 'identityId' failed to "
                                                    "satisfy constraint: Member must satisfy regular expression pattern");
  }
  const std::int64_t now = clock_.NowSeconds();
  const std::string login = LoginFrom(body, config_, tokens_, db_, now);
  auto issued = db_.Transaction([&](Database& tx) {
    auto q = tx.Prepare("SELECT login FROM identities WHERE id = ?");
    q.Bind(1, id);
    if (!q.Step()) throw AwsJsonError("ResourceNotFoundException", "Identity '" + id + "' not found.");
    // NULL, the mark of a guest identity, reads as empty text and so compares directly with the
    // caller's login.
    const std::string boundLogin = q.OptionalText(0).value_or("");
    // An identity bound to a login is open to that login alone: for one bound to "ann", both a
    // guest and "bob" are refused. A guest identity has no owner to compare, so knowing its id is
    // enough.
    if (!boundLogin.empty() && boundLogin != login) {
      throw AwsJsonError("NotAuthorizedException", "Access to Identity '" + id + "' is forbidden.");
    }
    // A guest signing in gets the identity of the login, which may be another one.
    if (boundLogin.empty() && !login.empty()) id = IdentityForLogin(tx, config_, login, now);
    // The lambda holds id by reference, so after a guest has signed in both the grant and the
    // answer below name the identity of the login.
    return credentials_.Issue(tx, id, login, now);
  });
  // Written by hand: the expiry goes out in the exponent form of the managed identity pool,
  // which the JSON library never writes for a whole number.
  return "{\"IdentityId\":" + json(id).dump() + ",\"Credentials\":{\"AccessKeyId\":" + json(issued.accessKeyId).dump() +
         ",\"SecretKey\":" + json(issued.secretKey).dump() + ",\"SessionToken\":" + json(issued.sessionToken).dump() +
         ",\"Expiration\":" + AwsJsonTimestamp(issued.expiration) + "}}";
}

// Changes() is read in the same transaction as the delete, so it counts the row removed here.
bool IdentityPool::DeleteIdentity(const std::string& identityId) {
  return db_.Transaction([&](Database& tx) {
    tx.Prepare("DELETE FROM identities WHERE id = ?").Bind(1, identityId).Run();
    return tx.Changes() > 0;
  });
}

}  // namespace golf::service

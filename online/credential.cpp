/*
 * Obtains temporary credentials in stages: load the route configuration if needed, choose guest or
 * moderator, sign the moderator in to the user pool, find the identity id, then exchange it for
 * credentials. The choice follows from what is stored on the device at each call, so erasing the
 * password is enough to fall back to guest. The cache, the settings and the current id key are
 * static state shared by all callers, and GetCredentialsTask holds a semaphore while it works on
 * them. CognitoUserPoolSet has to run before a moderator sign-in.
 */
#include "online/credential.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

#include "engine/core/prefs.h"
#include "engine/core/secure_store.h"
#include "engine/core/settings.h"
#include "online/backend_exceptions.h"
#include "online/backend_settings.h"
#include "online/cognito_exceptions.h"
#include "online/identity_answers.h"
#include "online/logging.h"
#include "online/signing_date_time.h"

namespace golf {

namespace {
// Releases on every way out of the coroutine, exceptions included; a missed release would leave
// later callers waiting forever. It is created only after the wait has succeeded, so it never
// returns a slot that was not taken.
struct SemaphoreRelease {
  engine::AsyncSemaphore& semaphore;
  ~SemaphoreRelease() { semaphore.Release(); }
};

engine::HttpRequest IdentityRequest(const std::string& target, std::string body) {
  engine::HttpRequest request;
  request.method = "POST";
  request.url = engine::Settings::GetString("CognitoIdentityEndpoint");
  request.headers = {{"Content-Type", "application/x-amz-json-1.1"},
                     {"X-AMZ-TARGET", "com.amazonaws.cognito.identity.model.AWSCognitoIdentityService." + target},
                     {"X-Amz-Date", SigningDateTime::AmzDate(SigningDateTime::Get())}};
  request.body = std::move(body);
  return request;
}

bool Stored(const std::string& value) { return !value.empty(); }
}  // namespace

std::string Credential::UnauthenticatedUserIdKey() { return BackendSettings::CognitoIdentityPoolId; }
// Guest and moderator ids live under separate keys, so switching between them loses neither: with
// identity pool "P" and user pool "U" the keys are "P" and "P_U". The result changes with the
// settings, so they must be in place before the key is used.
std::string Credential::AuthenticatedUserIdKey() { return BackendSettings::CognitoIdentityPoolId + "_" + _cognitoUserPoolId; }

// Only memory is reset: ids and the password kept on the device survive. The two key names repeat
// the initial values in the class definition and have to stay equal to them.
void Credential::ResetState() {
  _cachedCredentials.reset();
  _usrKey.clear();
  _cognitoUserPoolId.clear();
  _cognitoAppClientId.clear();
  _cognitoAppClientSecret.clear();
  _cognitoUserLoginKey = "QuenbyLogin";
  _cognitoUserPasswordKey = "QuenbyPass";
}

engine::Task<ImmutableCredentials> Credential::GetCredentialsTask() {
  co_await semaphoreSlim.WaitAsync();
  SemaphoreRelease release{semaphoreSlim};

  std::optional<Logins> logins;
  _usrKey.clear();
  // This has to come before any id key is built, because both keys start with the identity pool
  // id. With no configuration URL the download is skipped and the next check throws.
  if (!BackendSettings::IsReady() && !BackendSettings::ServerConfigUrl.empty()) co_await RouteConfigDownload();
  if (!BackendSettings::IsReady()) throw std::runtime_error("Application settings not initialized");

  const std::string login = engine::Prefs::GetString(_cognitoUserLoginKey);
  const std::string password = engine::SecureStore::Get(_cognitoUserPasswordKey).value_or("");
  const bool moderator = Stored(login) && Stored(password);

  // A cached entry survives only if it is unexpired and its kind matches the stored login. For
  // example, a guest entry is dropped as soon as both login and password exist, and a moderator
  // entry once either is gone. Callers that waited on the semaphore usually return from here with
  // the entry the first one fetched.
  if (_cachedCredentials) {
    if (_cachedCredentials->isExpired()) {
      Logging::Logger().Log("Credentials expired");
      _cachedCredentials.reset();
    } else if (_cachedCredentials->Authenticated && !moderator) {
      Logging::Logger().Log("Clear auth credentials");
      _cachedCredentials.reset();
    } else if (!_cachedCredentials->Authenticated && moderator) {
      Logging::Logger().Log("Clear unauth credentials");
      _cachedCredentials.reset();
    }
  }
  if (_cachedCredentials) co_return *_cachedCredentials;

  if (moderator) {
    _usrKey = AuthenticatedUserIdKey();
    if (_cognitoUserPoolId.empty() || _cognitoAppClientId.empty() || _cognitoAppClientSecret.empty()) {
      throw std::runtime_error("Error: CognitoUserPool settings are not set");
    }
    Logging::Logger().Log("CognitoPool auth starts");
    // Only a refusal is turned into a lost login; other errors, such as a network failure, pass
    // through and keep the password. After a refusal the password is erased, so the next call
    // finds moderator false and proceeds as guest.
    std::optional<std::string> refused;
    try {
      logins = co_await CognitoUserPoolInitiateAuth(
          SRP(login, password, _cognitoUserPoolId, _cognitoAppClientId, _cognitoAppClientSecret));
    } catch (const CognitoNotAuthorizedException& e) {
      refused = e.what();
    }
    if (refused) {
      ForgetAuthenticatedUser();
      throw BackendDesyncException(*refused);
    }
  } else {
    _usrKey = UnauthenticatedUserIdKey();
  }

  std::string identityId = engine::Prefs::GetString(_usrKey);
  // The id is requested only when none is stored. For a guest, logins is still empty here, which
  // makes the request anonymous.
  if (identityId.empty()) identityId = co_await CognitoGetId(logins);

  bool deleted = false;
  try {
    _cachedCredentials = co_await CognitoCredentialsForIdentity(identityId, logins);
  } catch (const CognitoResourceNotFoundException&) {
    deleted = true;
  }
  if (deleted) {
    // _usrKey still holds the key chosen above, so it tells which identity was deleted. With that
    // id erased, a later call under the same key asks for a new one.
    if (_usrKey == AuthenticatedUserIdKey()) {
      ForgetAuthenticatedUser();
    } else {
      ForgetUnauthenticatedUser();
    }
    throw BackendDesyncException("Cognito user has been deleted. Clear user identifier.");
  }

  if (_cachedCredentials->IdentityId != engine::Prefs::GetString(_usrKey)) {
    engine::Prefs::SetString(_usrKey, identityId);
    engine::Prefs::Save();
  }
  co_return *_cachedCredentials;
}

engine::Task<std::string> Credential::CognitoGetId(std::optional<Logins> logins) {
  nlohmann::ordered_json body;
  body["IdentityPoolId"] = BackendSettings::CognitoIdentityPoolId;
  if (logins) body["Logins"] = *logins;
  engine::HttpResponse response = co_await CredentialsWebRequestHandler(IdentityRequest("GetId", body.dump()));
  co_return ReadIdentityId(response.body);
}

// The parameters are taken by value so that they live in the coroutine frame across the
// suspension; references could outlive the caller's objects.
engine::Task<ImmutableCredentials> Credential::CognitoCredentialsForIdentity(std::string IdentityId,
                                                                              std::optional<Logins> logins) {
  nlohmann::ordered_json body;
  body["IdentityId"] = IdentityId;
  if (logins) body["Logins"] = *logins;
  // The login values are ID tokens: the log gets the body without them.
  nlohmann::ordered_json logged = body;
  if (logins) {
    // token refers into the copy, so masking it leaves the body that is sent unchanged.
    for (auto& [provider, token] : logged["Logins"].items()) token = "***";
  }
  Logging::Logger().Log("GetCredentialsForIdentity: " + logged.dump());

  engine::HttpResponse response =
      co_await CredentialsWebRequestHandler(IdentityRequest("GetCredentialsForIdentity", body.dump()));
  const IdentityGrant grant = ReadIdentityGrant(response.body);
  if (grant.identityId != IdentityId) {
    Logging::Logger().LogWarning("Cognito user has been changed! Old: " + IdentityId + " New: " + grant.identityId);
  }
  // The last argument records whether logins were sent, which is what separates a moderator's
  // credentials from a guest's.
  co_return ImmutableCredentials(grant.identityId, grant.accessKeyId, grant.secretKey, grant.sessionToken,
                                 grant.expiration, logins.has_value());
}

engine::Task<void> Credential::RouteConfigDownload() {
  engine::HttpRequest request;
  request.url = BackendSettings::ServerConfigUrl;
  engine::HttpResponse response = co_await engine::HttpClient::Current().Send(std::move(request));
  // The two errors lead to different dialogs in GraphQL::Send: 403 asks the player to update the
  // game, while no answer or any other status from 400 up offers a retry. The 403 test must
  // therefore come first.
  if (response.received && response.status == 403) throw BackendConfigNotFoundException();
  if (!response.received || response.status >= 400) throw BackendNetworkErrorException();
  Logging::Logger().Log("Route config: " + response.body);
  BackendSettings::InitAppSync(response.body);
}

void Credential::ForgetUnauthenticatedUser() {
  Logging::Logger().LogError("Clear user auth data. ForgetUnauthenticatedUser");
  engine::Prefs::DeleteKey(UnauthenticatedUserIdKey());
  engine::Prefs::Save();
}

// The login name stays stored; removing the password alone already makes GetCredentialsTask choose
// the guest identity.
void Credential::ForgetAuthenticatedUser() {
  Logging::Logger().LogError("Clear user auth data. ForgetAuthenticatedUser");
  engine::Prefs::DeleteKey(AuthenticatedUserIdKey());
  engine::SecureStore::Delete(_cognitoUserPasswordKey);
  engine::Prefs::Save();
}

}  // namespace golf

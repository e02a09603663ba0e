// The moderator's user-pool sign-in and the sender shared by every identity-service request.
#include <nlohmann/json.hpp>

#include <stdexcept>

#include "engine/core/settings.h"
#include "online/backend_exceptions.h"
#include "online/credential.h"
#include "online/identity_answers.h"
#include "online/logging.h"

namespace golf {

namespace {
// Unlike IdentityRequest, this addresses the user-pool endpoint, with its own target prefix and no
// date header.
engine::HttpRequest UserPoolRequest(const std::string& target, std::string body) {
  engine::HttpRequest request;
  request.method = "POST";
  request.url = engine::Settings::GetString("CognitoUserPoolEndpoint");
  request.headers = {{"Content-Type", "application/x-amz-json-1.1"},
                     {"X-AMZ-TARGET", "AWSCognitoIdentityProviderService." + target}};
  request.body = std::move(body);
  return request;
}
}  // namespace

// login_key and password_key name the storage entries to read, not the login and password
// themselves. The first three values may be empty for guest use, but GetCredentialsTask throws if
// one is empty while a login and password are stored.
void Credential::CognitoUserPoolSet(const std::string& pool_id, const std::string& client_id,
                                    const std::string& client_secret, const std::string& login_key,
                                    const std::string& password_key) {
  _cognitoUserPoolId = pool_id;
  _cognitoAppClientId = client_id;
  _cognitoAppClientSecret = client_secret;
  _cognitoUserLoginKey = login_key;
  _cognitoUserPasswordKey = password_key;
}

engine::Task<engine::HttpResponse> Credential::CredentialsWebRequestHandler(engine::HttpRequest request) {
  engine::HttpResponse response = co_await engine::HttpClient::Current().Send(std::move(request));
  if (!response.received) throw BackendNetworkErrorException();
  // Any status below 400 counts as success and is returned unread; judging the body is left to the
  // caller.
  if (response.status < 400) co_return response;

  Logging::Logger().Log("CredentialsWebRequestHandler HttpError: " + response.body);
  // Rethrowing through the pointer keeps the concrete type, on which the catch clauses in
  // GetCredentialsTask depend.
  std::rethrow_exception(IdentityErrorOf(response.body));
}

// Runs the two rounds of the SRP sign-in: the first message brings back a challenge, and the proof
// computed from it is exchanged for an ID token. Both rounds must use the same srp object, because
// the proof depends on the secret value behind the first message.
engine::Task<Logins> Credential::CognitoUserPoolInitiateAuth(SRP srp) {
  const std::string authParams = srp.get_auth_params();
  Logging::Logger().Log("InitiateAuth: " + authParams);
  engine::HttpResponse response = co_await CredentialsWebRequestHandler(UserPoolRequest("InitiateAuth", authParams));
  const PasswordVerifierChallenge challenge = ReadAuthChallenge(response.body);
  Logging::Logger().Log("#InitiateAuth: " + response.body);
  // No other challenge can be answered here, so the stored password is dropped and the following
  // call continues as guest. This error is not the type GetCredentialsTask catches, so it reaches
  // the caller as it is.
  if (challenge.challengeName != "PASSWORD_VERIFIER") {
    ForgetAuthenticatedUser();
    throw std::runtime_error("Cognito login failed (ChallengeName=" + challenge.challengeName +
                             "). Please contact the administrator.");
  }

  const std::string verified = co_await CognitoUserPoolPasswordVerifier(
      srp.process_challenge(challenge.userIdForSrp, challenge.salt, challenge.srpB, challenge.secretBlock));
  // The tokens stay out of the log.
  nlohmann::json logged = nlohmann::json::parse(verified);
  if (logged.contains("AuthenticationResult")) logged["AuthenticationResult"] = nlohmann::json::object();
  Logging::Logger().Log("#PasswordVerifier: " + logged.dump());

  const std::string idToken = ReadIdToken(verified);
  // The single entry maps the provider name, the configured prefix followed by the pool id, to the
  // token. It is sent as "Logins" in both identity-pool requests.
  co_return Logins{{engine::Settings::GetString("CognitoUserPoolProviderName") + _cognitoUserPoolId, idToken}};
}

engine::Task<std::string> Credential::CognitoUserPoolPasswordVerifier(std::string password_verifier_answer) {
  engine::HttpResponse response =
      co_await CredentialsWebRequestHandler(UserPoolRequest("RespondToAuthChallenge", std::move(password_verifier_answer)));
  // An empty body is not valid JSON either, so it is rejected here as well.
  if (!nlohmann::json::accept(response.body)) throw std::runtime_error("RespondToAuthChallenge answer is not JSON: " + response.body);
  co_return response.body;
}

}  // namespace golf

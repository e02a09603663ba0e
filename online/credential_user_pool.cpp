// The moderator's user-pool sign-in and the sender shared by every identity-service request.
#include <nlohmann/json.hpp>

#include <stdexcept>

#include "engine/core/settings.h"
#include "online/backend_exceptions.h"
#include "online/cognito_exceptions.h"
#include "online/credential.h"
#include "online/logging.h"

namespace golf {

namespace {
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
  if (response.status < 400) co_return response;

  Logging::Logger().Log("CredentialsWebRequestHandler HttpError: " + response.body);
  const nlohmann::json error = nlohmann::json::parse(response.body, nullptr, false);
  if (error.is_object()) {
    const std::string type = error.value("__type", nlohmann::json()).is_string() ? error["__type"].get<std::string>() : "";
    const std::string message = error.value("message", nlohmann::json()).is_string() ? error["message"].get<std::string>() : "";
    if (!type.empty() && !message.empty()) {
      if (auto typed = MakeCognitoException(type, message)) std::rethrow_exception(typed);
    }
  }
  throw std::runtime_error(response.body);
}

engine::Task<Logins> Credential::CognitoUserPoolInitiateAuth(SRP srp) {
  const std::string authParams = srp.get_auth_params();
  Logging::Logger().Log("InitiateAuth: " + authParams);
  engine::HttpResponse response = co_await CredentialsWebRequestHandler(UserPoolRequest("InitiateAuth", authParams));
  const nlohmann::json challenge = nlohmann::json::parse(response.body);
  Logging::Logger().Log("#InitiateAuth: " + response.body);

  // Another challenge brings other parameters, so the name is checked before they are read.
  const std::string challengeName = challenge.value("ChallengeName", "");
  if (challengeName != "PASSWORD_VERIFIER") {
    ForgetAuthenticatedUser();
    throw std::runtime_error("Cognito login failed (ChallengeName=" + challengeName + "). Please contact the administrator.");
  }
  const nlohmann::json& parameters = challenge.at("ChallengeParameters");
  const std::string salt = parameters.at("SALT").get<std::string>();
  const std::string secretBlock = parameters.at("SECRET_BLOCK").get<std::string>();
  const std::string userIdForSrp = parameters.at("USER_ID_FOR_SRP").get<std::string>();
  const std::string srpB = parameters.at("SRP_B").get<std::string>();

  const std::string verified =
      co_await CognitoUserPoolPasswordVerifier(srp.process_challenge(userIdForSrp, salt, srpB, secretBlock));
  nlohmann::json result = nlohmann::json::parse(verified);
  // The tokens stay out of the log.
  nlohmann::json logged = result;
  if (logged.contains("AuthenticationResult")) logged["AuthenticationResult"] = nlohmann::json::object();
  Logging::Logger().Log("#PasswordVerifier: " + logged.dump());

  const std::string idToken = result.at("AuthenticationResult").at("IdToken").get<std::string>();
  co_return Logins{{engine::Settings::GetString("CognitoUserPoolProviderName") + _cognitoUserPoolId, idToken}};
}

engine::Task<std::string> Credential::CognitoUserPoolPasswordVerifier(std::string password_verifier_answer) {
  engine::HttpResponse response =
      co_await CredentialsWebRequestHandler(UserPoolRequest("RespondToAuthChallenge", std::move(password_verifier_answer)));
  if (!nlohmann::json::accept(response.body)) throw std::runtime_error("RespondToAuthChallenge answer is not JSON: " + response.body);
  co_return response.body;
}

}  // namespace golf

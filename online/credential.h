#pragma once
// Temporary cloud credentials from the identity pool: guest or moderator identity, the identity
// ids kept on the device, an in-memory cache until expiry, and one fetch at a time.
#include <map>
#include <optional>
#include <string>

#include "engine/core/task.h"
#include "engine/net/http_client.h"
#include "online/immutable_credentials.h"
#include "online/srp.h"

namespace golf {

using Logins = std::map<std::string, std::string>;

class Credential {
 public:
  static engine::Task<ImmutableCredentials> GetCredentialsTask();
  static engine::Task<std::string> CognitoGetId(std::optional<Logins> logins);
  static engine::Task<ImmutableCredentials> CognitoCredentialsForIdentity(std::string IdentityId,
                                                                           std::optional<Logins> logins);
  static engine::Task<void> RouteConfigDownload();
  static void ForgetUnauthenticatedUser();
  static void ForgetAuthenticatedUser();
  static std::string UnauthenticatedUserIdKey();
  static std::string AuthenticatedUserIdKey();

  // User-pool sign-in of the moderator.
  static void CognitoUserPoolSet(const std::string& pool_id, const std::string& client_id,
                                 const std::string& client_secret, const std::string& login_key,
                                 const std::string& password_key);
  static engine::Task<Logins> CognitoUserPoolInitiateAuth(SRP srp);
  static engine::Task<std::string> CognitoUserPoolPasswordVerifier(std::string password_verifier_answer);
  // Sends a request to an identity service and maps its error bodies to typed errors.
  static engine::Task<engine::HttpResponse> CredentialsWebRequestHandler(engine::HttpRequest request);

  // Empties the cache and the user-pool settings (a test starts from a fresh process state).
  static void ResetState();

 private:
  static inline std::optional<ImmutableCredentials> _cachedCredentials;
  static inline engine::AsyncSemaphore semaphoreSlim{1};
  static inline std::string _usrKey;
  static inline std::string _cognitoUserPoolId;
  static inline std::string _cognitoAppClientId;
  static inline std::string _cognitoAppClientSecret;
  static inline std::string _cognitoUserLoginKey = "QuenbyLogin";
  static inline std::string _cognitoUserPasswordKey = "QuenbyPass";
};

}  // namespace golf

#pragma once
// The identity pool (JSON 1.1, "AWSCognitoIdentityService.<operation>"): GetId makes guest
// identities, or finds the one bound to a user-pool login; GetCredentialsForIdentity grants
// temporary credentials for an identity.
#include <string>

#include "service/http_message.h"

namespace golf::service {

class Clock;
class CredentialStore;
class IdentityStore;
class ModeratorStore;
class IdTokens;
struct ServiceConfig;

class IdentityPool {
 public:
  IdentityPool(IdentityStore& identities, ModeratorStore& moderators, const ServiceConfig& config, const Clock& clock,
               const IdTokens& tokens, const CredentialStore& credentials);

  HttpAnswer Handle(const HttpRequest& request);
  // Removes an identity with its profile and grants; false when it did not exist.
  bool DeleteIdentity(const std::string& identityId);

 private:
  std::string GetId(const std::string& body);
  std::string GetCredentialsForIdentity(const std::string& body);

  IdentityStore& identities_;
  ModeratorStore& moderators_;
  const ServiceConfig& config_;
  const Clock& clock_;
  const IdTokens& tokens_;
  const CredentialStore& credentials_;
};

}  // namespace golf::service

#pragma once
// The user pool (JSON 1.1, "AWSCognitoIdentityProviderService.<operation>") for moderators:
// InitiateAuth with USER_SRP_AUTH answers the PASSWORD_VERIFIER challenge, RespondToAuthChallenge
// checks the claim and hands out an ID token the identity pool accepts. A sign-in in progress is
// kept in the moderator store, so its two steps may reach different service processes.
#include <string>

#include "service/http_message.h"

namespace golf::service {

class Clock;
class ModeratorStore;
class IdTokens;
struct ServiceConfig;

class UserPool {
 public:
  UserPool(ModeratorStore& moderators, const ServiceConfig& config, const Clock& clock, const IdTokens& tokens,
           std::string masterKey);

  HttpAnswer Handle(const HttpRequest& request);
  // Creates a moderator account; false when the login exists already. Throws std::invalid_argument
  // for an unusable login or password.
  bool AddUser(const std::string& login, const std::string& password);

 private:
  std::string InitiateAuth(const std::string& body);
  std::string RespondToAuthChallenge(const std::string& body);
  void CheckClient(const std::string& clientId, const std::string& login, const std::string* secretHash) const;

  // The server's SRP secret for a secret block: derived, never stored, the same on every process
  // that shares the master key.
  std::string EphemeralSecret(const std::string& secretBlock) const;

  ModeratorStore& moderators_;
  const ServiceConfig& config_;
  const Clock& clock_;
  const IdTokens& tokens_;
  std::string masterKey_;
};

}  // namespace golf::service

#pragma once
// The user pool (JSON 1.1, "AWSCognitoIdentityProviderService.<operation>") for moderators:
// InitiateAuth with USER_SRP_AUTH answers the PASSWORD_VERIFIER challenge, RespondToAuthChallenge
// checks the claim and hands out an ID token the identity pool accepts.
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

#include "service/http_message.h"
#include "service/srp_verifier.h"

namespace golf::service {

class Clock;
class Database;
class IdTokens;
struct ServiceConfig;

class UserPool {
 public:
  UserPool(Database& db, const ServiceConfig& config, const Clock& clock, const IdTokens& tokens,
           std::string masterKey);

  HttpAnswer Handle(const HttpRequest& request);
  // Creates a moderator account; false when the login exists already. Throws std::invalid_argument
  // for an unusable login or password.
  bool AddUser(const std::string& login, const std::string& password);

 private:
  struct Challenge {
    std::string login;
    std::string clientPublicHex;
    srp::ServerEphemeral server;
    std::string verifierHex;
    bool knownUser = false;
    std::int64_t issued = 0;
  };

  std::string InitiateAuth(const std::string& body);
  std::string RespondToAuthChallenge(const std::string& body);
  void CheckClient(const std::string& clientId, const std::string& login, const std::string* secretHash) const;

  Database& db_;
  const ServiceConfig& config_;
  const Clock& clock_;
  const IdTokens& tokens_;
  std::string masterKey_;
  std::mutex challengesMutex_;
  // Keyed by the SHA-256 of the secret block; each challenge answers once.
  std::unordered_map<std::string, Challenge> challenges_;
};

}  // namespace golf::service

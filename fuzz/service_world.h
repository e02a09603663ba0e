#pragma once
// The service's parts as Service wires them, without a listener, over a SQLite store in a scratch
// folder: one per fuzz process, with a guest identity and its credentials already issued.
#include <memory>
#include <string>

#include "service/caller.h"
#include "service/clock.h"
#include "service/credential_store.h"
#include "service/game_api.h"
#include "service/game_config.h"
#include "service/http_message.h"
#include "service/id_token.h"
#include "service/identity_pool.h"
#include "service/service_config.h"
#include "service/sigv4_verifier.h"
#include "service/storage/storage.h"
#include "service/user_pool.h"

namespace golf_fuzz {

struct ServiceWorld {
  ServiceWorld();
  static ServiceWorld& Instance();

  golf::service::ServiceConfig config;
  golf::service::ManualClock clock;
  std::unique_ptr<golf::service::Storage> storage;
  golf::service::GameConfig gameConfig;
  golf::service::IdTokens tokens;
  golf::service::CredentialStore credentials;
  golf::service::IdentityPool identityPool;
  golf::service::UserPool userPool;
  golf::service::SigV4Verifier verifier;
  golf::service::GameApi gameApi;

  golf::service::Caller guest;
  golf::service::IssuedCredentials guestCredentials;
};

// A JSON 1.1 request of the identity services as the game sends it.
golf::service::HttpRequest AwsJsonRequest(const std::string& target, std::string body);

}  // namespace golf_fuzz

/*
 * Builds the service's parts in one process for the fuzz targets to call directly, with fixed ids
 * and a store in the scratch folder. The constructor wires the parts, migrates the store, then
 * obtains a guest identity through the identity pool's own request handler and issues its
 * credentials.
 */
#include "fuzz/service_world.h"

#include <nlohmann/json.hpp>

#include "fuzz/scratch_folder.h"
#include "service/default_game_config.h"

namespace golf_fuzz {

namespace {
constexpr const char* MasterKey = "fuzz-master-key";

// Fixed where a fresh data folder would draw them, so the seeds can name them.
golf::service::ServiceConfig FixedConfig() {
  golf::service::ServiceConfig config;
  config.identityPoolId = config.region + ":fuzz-identity-pool";
  config.userPoolId = config.region + "_GolfMods";
  config.appClientSecret = "fuzz-app-client-secret";
  return config;
}
}  // namespace

// Members are initialised in the order the header declares them, and later ones use earlier ones:
// config and storage must stay ahead of the pools, and credentials ahead of verifier.
ServiceWorld::ServiceWorld()
    : config(FixedConfig()),
      storage(golf::service::OpenStorage(golf::service::DefaultDatabaseUrl(ScratchFolder()))),
      gameConfig(golf::service::GameConfig::Parse(golf::service::DefaultGameConfigText())),
      tokens("fuzz-token-key", "https://" + config.ProviderName(), config.appClientId, config.tokenLifetimeSeconds),
      credentials(storage->Identities(), MasterKey, config.credentialLifetimeSeconds),
      identityPool(storage->Identities(), storage->Moderators(), config, clock, tokens, credentials),
      userPool(storage->Moderators(), config, clock, tokens, MasterKey),
      verifier(credentials, clock, config.region, "appsync", config.signatureSkewSeconds),
      gameApi(*storage, gameConfig, clock) {
  storage->Migrate();
  const auto id = nlohmann::json::parse(
      identityPool.Handle(AwsJsonRequest("AWSCognitoIdentityService.GetId",
                                         nlohmann::json{{"IdentityPoolId", config.identityPoolId}}.dump()))
          .body);
  // A reply without an IdentityId throws here, so a failed setup ends the run.
  guest.identityId = id.at("IdentityId").get<std::string>();
  // Issued on the clock the verifier also reads, so both agree on the time.
  guestCredentials = credentials.Issue(guest.identityId, "", clock.NowSeconds());
}

ServiceWorld& ServiceWorld::Instance() {
  // Built on first use and kept, so stored state carries over between inputs.
  static ServiceWorld world;
  return world;
}

golf::service::HttpRequest AwsJsonRequest(const std::string& target, std::string body) {
  golf::service::HttpRequest request;
  request.method = "POST";
  request.path = "/";
  request.headers = {{"Content-Type", "application/x-amz-json-1.1"}, {"X-Amz-Target", target}};
  request.body = std::move(body);
  return request;
}

}  // namespace golf_fuzz

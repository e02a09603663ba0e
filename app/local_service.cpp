/*
 * Runs a game service inside the process and copies the settings it reports over the client's own,
 * so later reads of those keys lead to it. The returned object owns the service and stops it when
 * destroyed, so the caller must keep it while the game talks to the service.
 */
#include "app/local_service.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "service/service.h"

namespace golf {

std::unique_ptr<LocalService> LocalService::StartIfNeeded(const std::string& dataDir) {
  // Has comes first so that an absent key counts as false without being read.
  if (!engine::Settings::Has("EmbeddedService") || !engine::Settings::GetBool("EmbeddedService")) return nullptr;
  // A store build reaches the real service only, whatever settings it is given.
  if (engine::Application::environment() == engine::GameEnvironment::Store) {
    throw std::runtime_error("store builds have no embedded game service; use settings that name the service's endpoints");
  }
  std::unique_ptr<LocalService> local(new LocalService());
  service::ServiceOptions options;
  options.dataDir = dataDir;
  local->service_ = std::make_unique<service::Service>(options);
  local->service_->Start();
  // The service knows the addresses, the certificate and the moderator client secret it made.
  auto settings = nlohmann::json::parse(local->service_->ClientSettingsJson());
  // Strings, booleans and integers are copied under the same key; values of other types are
  // skipped.
  for (const auto& [key, value] : settings.items()) {
    if (value.is_string()) {
      engine::Settings::Set(key, value.get<std::string>());
    } else if (value.is_boolean()) {
      engine::Settings::Set(key, value.get<bool>());
    } else if (value.is_number_integer()) {
      engine::Settings::Set(key, value.get<int64_t>());
    }
  }
  engine::Debug::Log("Local game service on 127.0.0.1:" + std::to_string(local->Port()) + ", data in " + dataDir);
  return local;
}

LocalService::~LocalService() {
  // Also runs when Start or the parsing of the settings throws, since service_ is already set by
  // then.
  if (service_) service_->Stop();
}

int LocalService::Port() const { return service_->Port(); }

}  // namespace golf

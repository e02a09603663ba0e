/*
 * Keeps one process-wide configuration; OnConfigChanged listeners already read the new value
 * through Config().
 */
#include "model/config_service.h"

namespace golf {

ConfigService& ConfigService::Instance() {
  static ConfigService service;
  return service;
}

void ConfigService::Apply(GolfWebConfigData newConfig) {
  config = std::move(newConfig);
  OnConfigChanged();
}

}  // namespace golf

#pragma once
// Holds the current game configuration for the rest of the application.
#include <optional>

#include "model/golf_web_config_data.h"
#include "engine/core/event.h"

namespace golf {

class ConfigService {
 public:
  static ConfigService& Instance();
  const std::optional<GolfWebConfigData>& Config() const { return config; }
  // Replaces the configuration whole, then raises OnConfigChanged.
  void Apply(GolfWebConfigData newConfig);
  engine::Event<> OnConfigChanged;

 private:
  std::optional<GolfWebConfigData> config;
};

}  // namespace golf

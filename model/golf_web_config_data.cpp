/*
 * Turns the service's JSON document into typed records. LoadFromJObject looks up each section by
 * key, the templates of configurable.h build its records, and MergeValue converts course settings.
 */
#include "model/golf_web_config_data.h"

#include "model/configurable.h"

namespace golf {

void MergeValue(const nlohmann::json& json, SettingType& value) {
  std::string text;
  if (json.is_string()) {
    text = json.get<std::string>();
  } else if (json.is_number_integer()) {
    text = json.dump();
  } else {
    throw JsonMergeError("expected a course setting, got " + json.dump());
  }
  for (const auto& entry : EnumTraits<SettingType>::entries) {
    // Integers are compared as decimal text, so 1 and "1" both match the entry numbered 1, while
    // "01" throws and value stays unchanged.
    if (text == entry.name || text == std::to_string(static_cast<int32_t>(entry.value))) {
      value = entry.value;
      return;
    }
  }
  throw JsonMergeError("Unknown course setting " + text);
}

GolfWebConfigData GolfWebConfigData::LoadFromJObject(const nlohmann::json& document) {
  if (!document.is_object()) throw JsonMergeError("The game configuration is not a JSON object");
  GolfWebConfigData config;
  // Only a missing key leaves a member unset: a section given as null is present and throws.
  config.Settings = GetConfigurableFromArray<ConfigSetting>(document, "Courses");
  config.AwardsByPlace = GetConfigurableFromArray<ConfigAwardByPlace>(document, "AwardByPlace");
  config.RewardedAds = GetConfigurableFromArray<ConfigRewardedAd>(document, "Ads");
  config.Timers = GetConfigurableFromObject<ConfigTimer>(document, "Timers");
  return config;
}

}  // namespace golf

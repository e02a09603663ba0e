#include "model/golf_web_config_data.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <stdexcept>

namespace golf {

namespace {
// A missing key gives 0; a whole number or a numeric text is accepted.
int32_t Int(const nlohmann::json& json, const char* key) {
  auto it = json.find(key);
  if (it == json.end() || it->is_null()) return 0;
  int64_t value = 0;
  if (it->is_number_unsigned()) {
    // Read as signed, a value above the signed range would wrap into it.
    const uint64_t unsignedValue = it->get<uint64_t>();
    if (unsignedValue > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
      throw std::out_of_range(std::string(key) + " does not fit 32 bits");
    }
    value = static_cast<int64_t>(unsignedValue);
  } else if (it->is_number_integer()) {
    value = it->get<int64_t>();
  } else if (it->is_string()) {
    const auto& text = it->get_ref<const std::string&>();
    size_t used = 0;
    value = std::stoll(text, &used);
    if (used != text.size()) throw std::invalid_argument(std::string(key) + " is not a number: " + text);
  } else {
    throw std::invalid_argument(std::string(key) + " is not a whole number: " + it->dump());
  }
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
    throw std::out_of_range(std::string(key) + " does not fit 32 bits");
  }
  return static_cast<int32_t>(value);
}

// A missing key is an error.
std::string Text(const nlohmann::json& json, const char* key) {
  const auto& value = json.at(key);
  return value.is_string() ? value.get<std::string>() : value.dump();
}

SettingType ParseSetting(const std::string& text) {
  // Names must match exactly: a course spelled in another letter case is refused.
  for (const auto& entry : EnumTraits<SettingType>::entries) {
    if (text == entry.name || text == std::to_string(static_cast<int32_t>(entry.value))) return entry.value;
  }
  throw std::invalid_argument("Unknown course setting " + text);
}

template <class T>
std::optional<std::vector<T>> GetConfigurableFromArray(const nlohmann::json& document, const char* key) {
  auto it = document.find(key);
  if (it == document.end()) return std::nullopt;
  if (!it->is_array()) throw std::invalid_argument(std::string(key) + " is not an array");
  std::vector<T> list;
  for (const auto& element : *it) {
    if (!element.is_object()) throw std::invalid_argument(std::string(key) + " holds a non-object");
    T item;
    item.SetConfigFromJson(element);
    list.push_back(std::move(item));
  }
  return list;
}

template <class T>
std::optional<T> GetConfigurableFromObject(const nlohmann::json& document, const char* key) {
  auto it = document.find(key);
  if (it == document.end()) return std::nullopt;
  if (!it->is_object()) throw std::invalid_argument(std::string(key) + " is not an object");
  T item;
  item.SetConfigFromJson(*it);
  return item;
}
}  // namespace

void ConfigSetting::SetConfigFromJson(const nlohmann::json& json) {
  Setting = ParseSetting(Text(json, "Course"));
  EntryFee = Int(json, "EntryFee");
  Prize = Int(json, "Prize");
}

void ConfigAwardByPlace::SetConfigFromJson(const nlohmann::json& json) {
  Place = Int(json, "Place");
  PrizeShare = Int(json, "PrizeShare");
  Cups = Int(json, "Cups");
}

void ConfigRewardedAd::SetConfigFromJson(const nlohmann::json& json) {
  Id = Text(json, "AdsID");
  Coins = Int(json, "Coins");
  Gems = Int(json, "Gems");
}

void ConfigTimer::SetConfigFromJson(const nlohmann::json& json) {
  AdFreeCoins = Int(json, "AdFreeCoins");
  AdsLadder = Int(json, "AdsLadder");
}

GolfWebConfigData GolfWebConfigData::LoadFromJObject(const nlohmann::json& document) {
  if (!document.is_object()) throw std::invalid_argument("The game configuration is not a JSON object");
  GolfWebConfigData config;
  config.Settings = GetConfigurableFromArray<ConfigSetting>(document, "Courses");
  config.AwardsByPlace = GetConfigurableFromArray<ConfigAwardByPlace>(document, "AwardByPlace");
  config.RewardedAds = GetConfigurableFromArray<ConfigRewardedAd>(document, "Ads");
  config.Timers = GetConfigurableFromObject<ConfigTimer>(document, "Timers");
  return config;
}

}  // namespace golf

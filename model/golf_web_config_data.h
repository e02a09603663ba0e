#pragma once
// The game configuration the service returns at sign-in: entry fees and prizes per course
// setting, awards by place, ad rewards and timer periods.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "model/level_data.h"

namespace golf {

class IConfigurable {
 public:
  virtual ~IConfigurable() = default;
  virtual void SetConfigFromJson(const nlohmann::json& json) = 0;
};

struct ConfigSetting : IConfigurable {
  SettingType Setting = SettingType::GreenPark;
  int32_t EntryFee = 0;
  int32_t Prize = 0;
  void SetConfigFromJson(const nlohmann::json& json) override;
};

struct ConfigAwardByPlace : IConfigurable {
  int32_t Place = 0;
  int32_t PrizeShare = 0;
  int32_t Cups = 0;
  void SetConfigFromJson(const nlohmann::json& json) override;
};

struct ConfigRewardedAd : IConfigurable {
  std::string Id;
  int32_t Coins = 0;
  int32_t Gems = 0;
  void SetConfigFromJson(const nlohmann::json& json) override;
};

struct ConfigTimer : IConfigurable {
  int32_t AdFreeCoins = 0;
  int32_t AdsLadder = 0;
  void SetConfigFromJson(const nlohmann::json& json) override;
};

class GolfWebConfigData {
 public:
  // Throws on a malformed document; an absent section leaves its member unset.
  static GolfWebConfigData LoadFromJObject(const nlohmann::json& document);

  std::optional<std::vector<ConfigSetting>> Settings;
  std::optional<std::vector<ConfigAwardByPlace>> AwardsByPlace;
  std::optional<std::vector<ConfigRewardedAd>> RewardedAds;
  std::optional<ConfigTimer> Timers;
};

}  // namespace golf

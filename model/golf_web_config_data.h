#pragma once
// The game configuration the service returns at sign-in: entry fees and prizes per course
// setting, awards by place, ad rewards and timer periods. Each record declares its JSON keys
// once; model/configurable.h reads them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "common/json_property.h"
#include "model/level_data.h"

namespace golf {

struct ConfigSetting {
  SettingType Setting = SettingType::GreenPark;
  int32_t EntryFee = 0;
  int32_t Prize = 0;
  template <class F>
  void JsonFields(F&& field) {
    field("Course", JsonRequired<SettingType>{Setting});
    field("EntryFee", EntryFee);
    field("Prize", Prize);
  }
};

struct ConfigAwardByPlace {
  int32_t Place = 0;
  int32_t PrizeShare = 0;
  int32_t Cups = 0;
  template <class F>
  void JsonFields(F&& field) {
    field("Place", Place);
    field("PrizeShare", PrizeShare);
    field("Cups", Cups);
  }
};

struct ConfigRewardedAd {
  std::string Id;
  int32_t Coins = 0;
  int32_t Gems = 0;
  template <class F>
  void JsonFields(F&& field) {
    field("AdsID", JsonRequired<std::string>{Id});
    field("Coins", Coins);
    field("Gems", Gems);
  }
};

struct ConfigTimer {
  int32_t AdFreeCoins = 0;
  // Seconds of one period of the rewarded-ads ladder.
  int32_t AdsLadder = 0;
  template <class F>
  void JsonFields(F&& field) {
    field("AdFreeCoins", AdFreeCoins);
    field("AdsLadder", AdsLadder);
  }
};

class GolfWebConfigData {
 public:
  // Throws on a malformed document, so no partial configuration is ever applied; an absent
  // section leaves its member unset. "Srv" and unknown members are not read.
  static GolfWebConfigData LoadFromJObject(const nlohmann::json& document);

  std::optional<std::vector<ConfigSetting>> Settings;
  std::optional<std::vector<ConfigAwardByPlace>> AwardsByPlace;
  std::optional<std::vector<ConfigRewardedAd>> RewardedAds;
  std::optional<ConfigTimer> Timers;
};

}  // namespace golf

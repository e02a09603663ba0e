#pragma once
// Clubs and the club bag's panels, one panel per course setting.
#include <cstdint>
#include <memory>
#include <string>

#include "model/custom_basic_data.h"
#include "model/level_data.h"

namespace golf {

struct ClubData : CustomBasicData {
  SettingType LevelSetting = SettingType::GreenPark;
  // Ratings in pips, 0..5.
  int32_t Power = 1;
  int32_t Accuracy = 1;
  int32_t Guideline = 1;
  int32_t Level = 1;
  // Upgrade cards collected towards the next level.
  int32_t Cards = 1;
};

struct ClubGroupData {
  // The setting's description ("Green Park"), also the key into LocalizationData::SettingTerms.
  std::string Name;
  SettingType LevelSetting = SettingType::GreenPark;
  std::shared_ptr<engine::Sprite> BackgroundSprite;
};

}  // namespace golf

#pragma once
// One course setting as the course carousel shows it. The enumeration itself is shared by every
// subsystem and lives in common/; LevelData::SettingType names the same type.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "common/setting_type.h"

namespace engine {
struct Sprite;
}

namespace golf {

struct LevelData {
  using SettingType = golf::SettingType;
  // Carousel position → setting.
  static constexpr std::array<SettingType, 3> SettingIndexToSettingType = {
      SettingType::GreenPark, SettingType::DeathValley, SettingType::Winterland};

  SettingType Type = SettingType::GreenPark;
  // The setting's description ("Green Park"); key into LocalizationData::SettingTerms.
  std::string Name;
  // Designer values; the carousel shows the game configuration's prize and entry fee instead.
  int32_t Prize = 0;
  int32_t Pay = 0;
  bool Locked = false;
  std::shared_ptr<engine::Sprite> LevelImage;
  std::shared_ptr<engine::Sprite> BgImage;
  std::shared_ptr<engine::Sprite> FrameImage;
  // Also the matchmaking screen's header picture.
  std::shared_ptr<engine::Sprite> HeaderImage;
  std::shared_ptr<engine::Sprite> PlateImage;
  std::shared_ptr<engine::Sprite> PrizeBgImage;
  std::shared_ptr<engine::Sprite> LockBgImage;
};

}  // namespace golf

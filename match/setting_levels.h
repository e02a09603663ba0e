#pragma once
// The hole templates of one course setting. Authored.
#include <vector>

#include "common/setting_type.h"
#include "engine/core/prefab.h"

namespace golf {

struct SettingLevels {
  golf::SettingType SettingType = SettingType::GreenPark;
  std::vector<engine::PrefabRef> Levels;
};

}  // namespace golf

#pragma once
// The course settings in carousel order.
#include <memory>

#include "model/catalogue_list.h"
#include "model/level_data.h"

namespace golf {

struct LevelList : CatalogueList<LevelData> {
  // The header picture of the first entry of that setting; null when none matches.
  std::shared_ptr<engine::Sprite> GetSettingImage(SettingType setting) const {
    for (const LevelData& level : List) {
      if (level.Type == setting) return level.HeaderImage;
    }
    return nullptr;
  }
};

}  // namespace golf

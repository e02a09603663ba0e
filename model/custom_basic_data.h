#pragma once
// The part every ownable item shares (clubs, balls, trails, hole effects). The Name is the item's
// identifier: the profile stores selections by name.
#include <memory>
#include <string>

#include "model/rarity.h"

namespace engine {
struct Sprite;
}

namespace golf {

struct CustomBasicData {
  std::string Name;
  std::shared_ptr<engine::Sprite> Icon;
  golf::Rarity Rarity = golf::Rarity::Standard;
  // The selected item of its group (one club per course setting, one item per ball section);
  // the bag screen moves it at run time.
  bool IsActive = false;
  // Shown locked; cannot be chosen.
  bool IsLocked = false;
};

}  // namespace golf

#pragma once
// The ball catalogue as the match needs it: skins by name. The bag screen's view of the same
// entries (icons, rarity, selection) is added by the economy.
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Material;
}

namespace golf {

struct BallData {
  std::string Name;
  std::shared_ptr<engine::Material> Material;
};

struct BallList {
  std::vector<BallData> List;

  // The entry whose Name is the wanted one; null when the catalogue has none.
  const BallData* FindByName(const std::string& name) const {
    for (const BallData& ball : List) {
      if (ball.Name == name) return &ball;
    }
    return nullptr;
  }
};

}  // namespace golf

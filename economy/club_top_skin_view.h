#pragma once
// A card of the Clubs tab's top row: the chosen club of one course setting, with the setting's
// name and a mark while the club can be upgraded.
#include "economy/club_skin_basic_view.h"

namespace engine {
class Localize;
}

namespace golf {

class ClubTopSkinView : public ClubSkinBasicClubView {
 public:
  engine::Localize* groupName = nullptr;
  engine::GameObject* upgradeImage = nullptr;

 protected:
  void OnProgressUpgrade(bool isUpgrade) override;
};

}  // namespace golf

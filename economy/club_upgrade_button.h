#pragma once
// The upgrade offer of a club card: a button with the gold price of the club's level, shown while
// the club's cards are full.
#include "engine/core/game_object.h"

namespace engine {
class CanvasGroup;
class Image;
class Text;
class UIButton;
}  // namespace engine

namespace golf {

class ClubUpgradeButton : public engine::Behaviour {
 public:
  engine::GameObject* upgradeButton = nullptr;  // shown while an upgrade is offered
  engine::UIButton* upgradeUIButton = nullptr;
  engine::CanvasGroup* upgradeCanvasGroup = nullptr;  // on the button's object
  engine::Text* upgradePriceText = nullptr;
  engine::Image* goldImage = nullptr;

  // The gold price shown for upgrading a club of that level.
  static int GetGoldPriceForUpgrade(int level);

  void OnUpgrade(bool isUpgrade, int level);
  // Fades the button out while the upgrade runs.
  void SetAlpha(float alpha);
  bool IsShown() const;
};

}  // namespace golf

/*
 * Shows or hides the upgrade offer and picks its price; when the offer is hidden, the price text
 * keeps its last value.
 */
#include "economy/club_upgrade_button.h"

#include <string>

#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"

namespace golf {

int ClubUpgradeButton::GetGoldPriceForUpgrade(int level) {
  if (level <= 1) return 900;
  if (level == 2) return 1500;
  if (level == 3) return 3000;
  if (level == 4) return 5000;
  return 10000;
}

void ClubUpgradeButton::OnUpgrade(bool isUpgrade, int level) {
  if (isUpgrade && upgradePriceText) upgradePriceText->text = std::to_string(GetGoldPriceForUpgrade(level));
  if (upgradeButton) upgradeButton->SetActive(isUpgrade);
  // Full opacity is restored on each call, so a fade left by an earlier upgrade does not carry
  // over.
  SetAlpha(1.0f);
}

void ClubUpgradeButton::SetAlpha(float alpha) {
  if (upgradeCanvasGroup) upgradeCanvasGroup->alpha = alpha;
}

bool ClubUpgradeButton::IsShown() const { return upgradeButton && upgradeButton->activeSelf(); }

}  // namespace golf

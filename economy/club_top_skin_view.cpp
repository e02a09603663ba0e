/*
 * Shows the upgrade mark while an upgrade is possible, if set.
 */
#include "economy/club_top_skin_view.h"

namespace golf {

void ClubTopSkinView::OnProgressUpgrade(bool isUpgrade) {
  if (upgradeImage) upgradeImage->SetActive(isUpgrade);
}

}  // namespace golf

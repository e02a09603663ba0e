/*
 * Shows a club card's lock, choice, ratings and upgrade state. Full cards swap the progress for
 * the upgrade button; UpgradeClub brings the progress back and slides it to empty, and the end of
 * that slide returns through OnProgressUpgraded and goes out as OnClubUpgraded.
 */
#include "economy/club_skin_view.h"

#include "economy/club_characteristic.h"
#include "economy/club_progress.h"
#include "economy/club_upgrade_button.h"
#include "engine/ui/ui_button.h"

namespace golf {
namespace {

void SetRating(ClubCharacteristic* bar, int value, bool isActive) {
  if (!bar) return;
  bar->SetProgressValue(value);
  bar->SetActiveState(isActive);
}

}  // namespace

void ClubSkinView::OnProgressUpgrade(bool isUpgrade) {
  if (upgradeButton) upgradeButton->OnUpgrade(isUpgrade, clubProgress()->Level());
  // The upgrade button takes the progress's place while it is offered.
  if (isUpgrade) clubProgress()->UpdateProgress(locked, false);
}

void ClubSkinView::OnProgressUpgraded(int cardRemains) { OnClubUpgraded(cardRemains); }

void ClubSkinView::Init() {
  if (upgradeButton) upgradeButton->OnUpgrade(false, 0);
}

void ClubSkinView::InitCharacteristics() {
  for (ClubCharacteristic* bar : {powerCharacteristic, accuracyCharacteristic, guidelineCharacteristic}) {
    if (bar) bar->Init();
  }
}

void ClubSkinView::SetSelected(bool value) {
  // A locked card keeps its earlier choice and mark, so call SetLocked(false) before selecting it.
  if (locked) return;
  selected = value;
  if (checkedImage) checkedImage->SetActive(value);
}

void ClubSkinView::SetLocked(bool value) {
  locked = value;
  if (lockedImage) lockedImage->SetActive(value);
  if (characteristicPanel) characteristicPanel->SetActive(!value);
  if (uiButton) uiButton->interactable = !value;
}

bool ClubSkinView::IsUpgrade() const { return upgradeButton && upgradeButton->IsShown(); }

void ClubSkinView::UpgradeClub() {
  if (upgradeButton) upgradeButton->SetAlpha(0.0f);
  if (locked || !clubProgress()) return;
  // The progress was hidden when the upgrade was offered, so it has to be shown again before the
  // slide starts.
  clubProgress()->UpdateProgress(false, true);
  // With 5 cards at level 1, which needs 3, the bar slides to 0 and OnClubUpgraded then gets 2.
  clubProgress()->SetCards(0, false, true);
}

void ClubSkinView::SetPowerValue(int value, bool isActive) { SetRating(powerCharacteristic, value, isActive); }
void ClubSkinView::SetAccuracyValue(int value, bool isActive) { SetRating(accuracyCharacteristic, value, isActive); }
void ClubSkinView::SetGuidelineValue(int value, bool isActive) { SetRating(guidelineCharacteristic, value, isActive); }

}  // namespace golf

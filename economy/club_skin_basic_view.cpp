/*
 * Fills the shared parts of a bag card, skipping a part that is not set, and passes the progress
 * events on to virtual handlers that a derived card can override.
 */
#include "economy/club_skin_basic_view.h"

#include "economy/club_progress.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace golf {

std::string ClubSkinBasicView::Name() const { return nameText ? nameText->text : std::string(); }

void ClubSkinBasicView::SetName(const std::string& value) {
  if (nameText) nameText->text = value;
}

void ClubSkinBasicView::SetProductSprite(std::shared_ptr<engine::Sprite> sprite) {
  if (productIconImage) productIconImage->sprite = std::move(sprite);
}

void ClubSkinBasicView::SetBackgroundSprite(std::shared_ptr<engine::Sprite> sprite) {
  if (backgroundImage) backgroundImage->sprite = std::move(sprite);
}

void ClubSkinBasicClubView::SetClubProgress(ClubProgress* value) {
  // Drops the handlers on the previous progress first, so wiring the same one again does not
  // deliver its events twice; null leaves the card unwired.
  progressSubscriptions.Clear();
  progress = value;
  if (!progress) return;
  progressSubscriptions.Add(progress->OnUpgrade.Subscribe([this](bool isUpgrade) { OnProgressUpgrade(isUpgrade); }));
  progressSubscriptions.Add(
      progress->OnUpgraded.Subscribe([this](int cardRemains) { OnProgressUpgraded(cardRemains); }));
}

void ClubSkinBasicClubView::OnDestroy() { progressSubscriptions.Dispose(); }

}  // namespace golf

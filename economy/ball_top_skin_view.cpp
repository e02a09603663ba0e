/*
 * Switches a top card between its open and its locked look; parts that were not wired are skipped.
 */
#include "economy/ball_top_skin_view.h"

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_button.h"

namespace golf {

void BallTopSkinView::SetLocked(bool value) {
  locked = value;
  if (nameText) nameText->gameObject().SetActive(!value);
  if (productIconImage) productIconImage->gameObject().SetActive(!value);
  if (lockedImage) lockedImage->SetActive(value);
  if (uiButton) uiButton->interactable = !value;
}

}  // namespace golf

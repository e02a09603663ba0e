/*
 * Keeps the chosen and locked flags apart and works out the check mark from both whenever either
 * is set.
 */
#include "economy/ball_skin_view.h"

#include "engine/ui/text.h"
#include "engine/ui/ui_button.h"

namespace golf {

void BallSkinView::SetSelected(bool value) {
  selected = value;
  ShowChecked();
}

void BallSkinView::SetLocked(bool value) {
  locked = value;
  if (nameText) nameText->gameObject().SetActive(!value);
  if (lockedImage) lockedImage->SetActive(value);
  if (uiButton) uiButton->interactable = !value;
  ShowChecked();
}

void BallSkinView::ShowChecked() {
  // Unlocking a chosen card brings its mark back.
  if (checkedImage) checkedImage->SetActive(selected && !locked);
}

}  // namespace golf

/*
 * Shows one of the two backgrounds and recolours the label to match, skipping each part that is
 * not set.
 */
#include "economy/club_top_bar_button.h"

#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace golf {

void ClubTopBarButton::SetActiveButton(bool active) {
  if (backgroundActive) backgroundActive->gameObject().SetActive(active);
  if (backgroundInactive) backgroundInactive->gameObject().SetActive(!active);
  if (label) label->color = active ? ActiveLabelColor : InactiveLabelColor;
}

}  // namespace golf

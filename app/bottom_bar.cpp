/*
 * Deselecting walks the list Buttons() builds, which leaves out unset buttons, so it needs no null
 * check of its own.
 */
#include "app/bottom_bar.h"

#include "app/bottom_bar_button.h"

namespace golf {

std::vector<BottomBarButton*> BottomBar::Buttons() const {
  std::vector<BottomBarButton*> buttons;
  for (BottomBarButton* b : {clubButton, homeButton, friendsButton, eventsButton}) {
    if (b) buttons.push_back(b);
  }
  return buttons;
}

void BottomBar::SetDeselectedAllButtons() {
  for (BottomBarButton* b : Buttons()) b->SetActiveButton(false);
}

}  // namespace golf

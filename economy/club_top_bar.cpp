/*
 * Marks one tab button active and the other inactive, then raises TabChanged. Taps and direct
 * calls take the same path, and choosing the tab that is already active raises the event again.
 */
#include "economy/club_top_bar.h"

#include "economy/club_top_bar_button.h"
#include "engine/ui/ui_button.h"

namespace golf {

void ClubTopBar::SetActiveClubs() {
  if (buttonClubs) buttonClubs->SetActiveButton(true);
  if (buttonBalls) buttonBalls->SetActiveButton(false);
  TabChanged(ClubBallTab::Clubs);
}

void ClubTopBar::SetActiveBalls() {
  if (buttonClubs) buttonClubs->SetActiveButton(false);
  if (buttonBalls) buttonBalls->SetActiveButton(true);
  TabChanged(ClubBallTab::Balls);
}

void ClubTopBar::OnEnable() {
  auto bind = [this](ClubTopBarButton* button, void (ClubTopBar::*action)()) {
    if (!button) return;
    if (auto* tap = button->GetComponent<engine::UIButton>()) {
      tapSubscriptions.Add(tap->OnClick.Subscribe([this, action] { (this->*action)(); }));
    }
  };
  bind(buttonClubs, &ClubTopBar::SetActiveClubs);
  bind(buttonBalls, &ClubTopBar::SetActiveBalls);
}

// OnEnable subscribes anew each time, so without this a re-enabled bar would answer one tap twice.
void ClubTopBar::OnDisable() { tapSubscriptions.Clear(); }

}  // namespace golf

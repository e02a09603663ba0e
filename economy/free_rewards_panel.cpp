/*
 * Puts one ladder state on a panel's button, background and received mark together, so InitPanel
 * is the single call needed to change all three.
 */
#include "economy/free_rewards_panel.h"

#include "economy/ads_button.h"
#include "engine/ui/image.h"

namespace golf {

void FreeRewardsPanel::InitPanel(PanelState state) {
  CurrentPanelState = state;
  updateState();
}

void FreeRewardsPanel::updateState() {
  if (adsButton) adsButton->SetState(CurrentPanelState);
  CheckPanelState(CurrentPanelState);
  // A received step keeps the open background; Unavailable and Locked show the locked one.
  const bool open = CurrentPanelState == PanelState::Ready || CurrentPanelState == PanelState::Received;
  if (panelImage) panelImage->sprite = open ? readySprite : lockedSprite;
  if (receivedText) receivedText->SetActive(CurrentPanelState == PanelState::Received);
}

}  // namespace golf

/*
 * Ties a button to an ad placement: Start wires the click to ShowAd and picks the first state, and
 * SetState turns a panel state into sprites, visibility and clickability.
 */
#include "economy/ads_button.h"

#include "economy/ads_service.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_button.h"

namespace golf {

void AdsButton::Start() {
  if (Adbuttow) Adbuttow->OnClick.Subscribe([this] { ShowAd(placementId); }).AddTo(*this);
  AdsService* ads = AdsService::DoesInstanceExist();
  if (!ads || !ads->IsReady(placementId)) SetState(PanelState::Unavailable);
}

void AdsButton::SetState(PanelState newState) {
  // Checked before anything is stored or drawn, so a bad value throws and leaves the button as it
  // was.
  CheckPanelState(newState);
  state = newState;
  const bool ready = newState == PanelState::Ready;
  if (getText) getText->SetActive(newState != PanelState::Unavailable);
  if (buttonImage) buttonImage->sprite = ready ? buttonReadySprite : buttonLockedSprite;
  if (Adbuttow) {
    // Received hides the button altogether; the other states keep it visible but clickable only
    // when ready.
    Adbuttow->gameObject().SetActive(newState != PanelState::Received);
    Adbuttow->interactable = ready;
  }
  if (LoadingImage) LoadingImage->SetActive(newState == PanelState::Unavailable);
  if (videoImage) videoImage->sprite = ready ? videoReadySprite : videoLockedSprite;
}

void AdsButton::ShowAd(const std::string& placement) {
  AdsService* ads = AdsService::DoesInstanceExist();
  if (!ads || !ads->IsReady(placement) || ads->IsShowing()) return;
  ads->ShowAd(placement);
}

}  // namespace golf

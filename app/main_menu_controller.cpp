/*
 * Keeps the rewards button in step with several sources that all end in UpdateRewardButton:
 * profile changes, the ladder's seconds, the end of the ladder timer and the menu being enabled.
 * Start sets up the subscriptions that last as long as the object, while the ladder's finish
 * signal is taken in OnEnable and dropped in OnDisable. The service pointers must be filled in
 * before the object becomes active, since OnEnable and Start subscribe just to those present then.
 */
#include "app/main_menu_controller.h"

#include "economy/analytics_service.h"
#include "economy/free_rewards_button.h"
#include "economy/timer_service.h"
#include "engine/audio/audio_controller.h"
#include "engine/core/log.h"
#include "engine/core/reactive_frame_streams.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_popup.h"
#include "model/profile.h"
#include "online/backend.h"

namespace golf {

void MainMenuController::ShowRewardsPopup() {
  engine::UIPopup* popup = engine::UIPopup::Get(prizePopupName);
  if (!popup) {
    engine::Debug::LogError("Error showing popup " + prizePopupName);
    return;
  }
  // Played only once the popup is found, so a failed lookup makes no sound.
  engine::AudioController::Play(FreePrizesSound);
  prizePopup = popup;
  popup->Show();
}

void MainMenuController::UpdateRewardButton() {
  if (freeRewardsButton && timerService) freeRewardsButton->SetState(timerService->IsAdsLadderAvailable());
}

void MainMenuController::Start() {
  if (freeRewardsButton && freeRewardsButton->uiButton) {
    lifeSubscriptions.Add(freeRewardsButton->uiButton->OnClick.Subscribe([this] { ShowRewardsPopup(); }));
  }
  lifeSubscriptions.Add(Profile::Instance().ProfileChanged.Subscribe([this] { UpdateRewardButton(); }));
  if (timerService) {
    TimerService* timer = timerService;
    lifeSubscriptions.Add(engine::ObserveEveryValueChanged(*this, [timer] { return timer->AdsLadderSecondsLast.Value(); })
                              .Subscribe([this, timer](const int64_t& seconds) {
                                UpdateRewardButton();
                                // While a video can be watched the text keeps its last value.
                                if (!timer->IsAdsLadderAvailable() && freeRewardsText) {
                                  freeRewardsText->text = TimerService::FormattedTime(seconds, true, true, true, true);
                                }
                              }));
  }
  if (supportButton) {
    lifeSubscriptions.Add(supportButton->OnClick.Subscribe([this] {
      // Tested at the click and not in Start, so the callback may be set later.
      if (openSupportConversation) openSupportConversation();
    }));
  }
  if (supportAvailableNews && supportNotification) {
    lifeSubscriptions.Add(supportAvailableNews->Subscribe([this](const bool& news) { supportNotification->SetActive(news); }));
  }
}

void MainMenuController::OnEnable() {
  UpdateRewardButton();
  if (timerService) ladderFinishedSubscription = timerService->adsLadderTimerFinished.Subscribe([this] { UpdateRewardButton(); });
  if (analytics) analytics->SendSheduledEvents();
}

void MainMenuController::OnDisable() {
  // The timer service may already be gone when the application quits.
  ladderFinishedSubscription.Dispose();
}

void MainMenuController::OnDestroy() {
  // The handlers capture this, so they are released before the object goes.
  lifeSubscriptions.Dispose();
  ladderFinishedSubscription.Dispose();
  SingletonComponent<MainMenuController>::OnDestroy();
}

// Dereferences backendCallbacks unchecked; OnApplicationPause tests it first. The timestamp
// received is only logged here.
engine::Task<void> MainMenuController::RefreshTimestamp() {
  const int32_t timestamp = co_await Backend::GetTimestamp(*backendCallbacks);
  engine::Debug::Log("Received new timestamp from server: " + std::to_string(timestamp));
}

void MainMenuController::OnApplicationPause(bool paused) {
  if (paused) return;
  // Started without waiting for the answer, so the scheduled events do not depend on the request.
  if (backendCallbacks) RefreshTimestamp().Forget();
  if (analytics) analytics->SendSheduledEvents();
}

}  // namespace golf

/*
 * Recomputes the free coins row and the ad ladder from the timer service whenever the profile
 * changes, the free coins countdown reaches zero, an ad finishes or the popup is enabled. The
 * subscriptions made in Start are tied to the component, while those to the ads service live only
 * between OnEnable and OnDisable. An ad's start merely marks its button unavailable; its finish
 * plays the sound, sends the reward flying and recomputes the states, which replaces that mark.
 */
#include "economy/free_rewards_popup.h"

#include <algorithm>

#include "economy/ads_button.h"
#include "economy/ads_service.h"
#include "economy/free_rewards_panel.h"
#include "economy/reward_flight.h"
#include "economy/timer_service.h"
#include "engine/audio/audio_controller.h"
#include "engine/core/log.h"
#include "engine/core/reactive_frame_streams.h"
#include "engine/core/task.h"
#include "engine/ui/localization.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_button.h"
#include "model/profile.h"
#include "online/backend.h"

namespace golf {
namespace {

constexpr int LadderLength = 4;
constexpr int RewardParticles = 5;

// Moves the service clock forward for the countdowns; the answer is only logged, and only while
// the popup still exists.
engine::Task<void> RequestTimestamp(engine::ObjectPtr<FreeRewardsPopup> popup, BackendDelegates callbacks) {
  const int32_t timestamp = co_await Backend::GetTimestamp(std::move(callbacks));
  // The popup can be destroyed during the await, which is why the task holds an ObjectPtr and
  // tests it after resuming.
  if (!popup) co_return;
  engine::Debug::Log("Received new timestamp from server: " + std::to_string(timestamp));
}

// Without a timer service this reads 0, which the countdown handler treats as elapsed;
// UpdatePopupState then returns early because it finds no service either.
int64_t FreeCoinsSecondsLeft() {
  TimerService* timer = TimerService::DoesInstanceExist();
  return timer ? timer->FreeCoinsSecondsLast.Value() : 0;
}

int64_t LadderSecondsLeft() {
  TimerService* timer = TimerService::DoesInstanceExist();
  return timer ? timer->AdsLadderSecondsLast.Value() : 0;
}

}  // namespace

void FreeRewardsPopup::Awake() {
  // Forget lets the request run on its own, so opening the popup does not wait for the answer.
  // Without callbacks no request is made.
  if (backendCallbacks) RequestTimestamp(engine::ObjectPtr<FreeRewardsPopup>(this), *backendCallbacks).Forget();
}

void FreeRewardsPopup::Start() {
  if (closeButton) closeButton->OnClick.Subscribe([this] { Hide(); }).AddTo(*this);
  // The lambda looks the service up on every poll instead of keeping a pointer, so a timer service
  // created after the popup is still picked up.
  engine::ObserveEveryValueChanged(*this, [] { return FreeCoinsSecondsLeft(); })
      .Subscribe([this](const int64_t& seconds) { ShowFreeCoinsCountdown(seconds); })
      .AddTo(*this);
  engine::ObserveEveryValueChanged(*this, [] { return LadderSecondsLeft(); })
      .Subscribe([this](const int64_t& seconds) { ShowLadderCountdown(seconds); })
      .AddTo(*this);
  Profile::Instance().ProfileChanged.Subscribe([this] { UpdatePopupState(); }).AddTo(*this);
}

void FreeRewardsPopup::OnEnable() {
  // Ad events are not received while the popup is disabled, so the states are recomputed on each
  // enable instead of trusting what the buttons last showed.
  UpdatePopupState();
  if (AdsService* ads = AdsService::DoesInstanceExist()) {
    adsSubscriptions.Add(ads->OnAdDidFinish.Subscribe(
        [this](std::string placement, engine::ShowResult result, Reward reward) {
          OnAdDidFinish(placement, result, reward);
        }));
    adsSubscriptions.Add(ads->OnAdDidStart.Subscribe([this](std::string placement) { OnAdDidStart(placement); }));
  }
}

// The main menu refreshes its free rewards button on the popup's OnHidden.
void FreeRewardsPopup::OnDisable() {
  GameScreen::OnDisable();
  // Cleared on every disable because OnEnable subscribes again; otherwise each reopening would add
  // another handler and one ad would play its reward several times.
  adsSubscriptions.Clear();
}

void FreeRewardsPopup::ShowFreeCoinsCountdown(int64_t secondsLeft) {
  if (secondsLeft <= 0) {
    UpdatePopupState();
    return;
  }
  if (freeCoinsAdText) {
    freeCoinsAdText->text = engine::LocalizationManager::GetTranslation("MainMenu/GetMoreIn") + " " +
                            TimerService::FormattedTime(secondsLeft, false, true, true, true);
  }
}

void FreeRewardsPopup::ShowLadderCountdown(int64_t secondsLeft) {
  if (secondsLeft <= 0) {
    UpdatePopupState();
    return;
  }
  if (resetInText) {
    resetInText->text = engine::LocalizationManager::GetTranslation("MainMenu/ResetIn") + " " +
                        TimerService::FormattedTime(secondsLeft, false, true, true, false);
  }
}

void FreeRewardsPopup::UpdatePopupState() {
  TimerService* timer = TimerService::DoesInstanceExist();
  if (!timer) return;
  updateFreeCoinsState(timer->IsFreeCoinsAvailable() ? PanelState::Ready : PanelState::Locked);
  // The cap matters because IsLadderAdTaken throws for numbers above 4; a shorter panel list is
  // simply filled as far as it goes.
  const int panels = std::min(static_cast<int>(prizePanels.size()), LadderLength);
  for (int i = 0; i < panels; ++i) {
    const int adsNumber = i + 1;
    const bool taken = timer->IsLadderAdTaken(adsNumber);
    PanelState state = PanelState::Locked;
    // A step opens when the one before it is taken. With only the first ad watched, the four
    // panels become Received, Ready, Locked, Locked. While the ladder is unconfigured every ad
    // reads as taken, so all of them show Received.
    if (i == 0 || timer->IsLadderAdTaken(adsNumber - 1)) state = taken ? PanelState::Received : PanelState::Ready;
    if (FreeRewardsPanel* panel = prizePanels[static_cast<size_t>(i)]) panel->InitPanel(state);
  }
}

void FreeRewardsPopup::updateFreeCoinsState(PanelState state) {
  // Checked before anything changes, so an invalid value throws with the row still in its former
  // state.
  CheckPanelState(state);
  if (freeCoinsAdButton) freeCoinsAdButton->SetState(state);
  const bool ready = state == PanelState::Ready;
  for (engine::GameObject* go : activeStateTransforms) go->SetActive(ready);
  for (engine::GameObject* go : inactiveStateTransforms) go->SetActive(!ready);
}

// Null panels and panels without a button are skipped. An unmatched placement is logged and gives
// null, which both ad handlers take as a reason to do nothing more.
AdsButton* FreeRewardsPopup::FindButton(const std::string& placement) const {
  for (FreeRewardsPanel* panel : prizePanels) {
    if (panel && panel->adsButton && panel->adsButton->placementId == placement) return panel->adsButton;
  }
  if (freeCoinsAdButton && freeCoinsAdButton->placementId == placement) return freeCoinsAdButton;
  engine::Debug::LogError("Unknown placementId" + placement);
  return nullptr;
}

void FreeRewardsPopup::OnAdDidStart(const std::string& placement) {
  // This state lasts only until the next UpdatePopupState, which derives the button's state
  // afresh.
  if (AdsButton* button = FindButton(placement)) button->SetState(PanelState::Unavailable);
}

void FreeRewardsPopup::OnAdDidFinish(const std::string& placement, engine::ShowResult, const Reward& reward) {
  AdsButton* button = FindButton(placement);
  if (!button) return;
  engine::AudioController::Play("Reward_Gold");
  ShowRewardAnimation(*button, reward);
  UpdatePopupState();
}

void FreeRewardsPopup::ShowRewardAnimation(AdsButton& from, const Reward& reward) {
  if (!rewardMoveParticles || !topBar) return;
  // Cups fly to the coins counter, as IRewardCounters offers targets for coins and gems only.
  const struct {
    RewardType type;
    int32_t amount;
    engine::Transform* target;
  } kinds[] = {{RewardType::Coins, reward.Coins, topBar->Coins()},
               {RewardType::Cups, reward.Cups, topBar->Coins()},
               {RewardType::Gems, reward.Gems, topBar->Gems()}};
  for (const auto& kind : kinds) {
    // The icon count does not follow the amount: a reward of 200 coins and 3 gems sends five icons
    // of each, and a kind with amount 0 sends none.
    if (kind.amount > 0) rewardMoveParticles->Show(kind.type, &from.transform(), kind.target, RewardParticles);
  }
}

}  // namespace golf

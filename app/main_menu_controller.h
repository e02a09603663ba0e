#pragma once
// The main menu's own logic: the free rewards button follows the profile and the ladder timer,
// the support button opens the conversation and shows the unread badge, the server time is
// refreshed when the game comes back to the foreground, and scheduled analytics are sent.
#include <functional>
#include <optional>
#include <string>

#include "common/singleton_component.h"
#include "engine/core/disposable.h"
#include "engine/core/reactive_property.h"
#include "online/backend_delegates.h"

namespace engine {
class Text;
class UIButton;
class UIPopup;
}  // namespace engine

namespace golf {

class AnalyticsService;
class FreeRewardsButton;
class TimerService;
class TopBar;

class MainMenuController : public SingletonComponent<MainMenuController> {
 public:
  static constexpr const char* FreePrizesSound = "Window_FreePrizes";

  FreeRewardsButton* freeRewardsButton = nullptr;
  engine::Text* freeRewardsText = nullptr;
  engine::UIButton* supportButton = nullptr;
  engine::GameObject* supportNotification = nullptr;
  TopBar* topBar = nullptr;
  std::string prizePopupName = "FreeRewards";
  engine::UIPopup* prizePopup = nullptr;

  // What the menu reads and starts; the persistent services outlive the menu.
  TimerService* timerService = nullptr;
  AnalyticsService* analytics = nullptr;
  // The support adapter: opening the conversation and whether unread news wait.
  std::function<void()> openSupportConversation;
  const engine::ReactiveProperty<bool>* supportAvailableNews = nullptr;
  // The failure dialogs of the server-time request.
  std::optional<BackendDelegates> backendCallbacks;

  TopBar* GetTopBar() const { return topBar; }

  void ShowRewardsPopup();
  void UpdateRewardButton();

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

 private:
  engine::Task<void> RefreshTimestamp();

  engine::CompositeDisposable lifeSubscriptions;
  engine::Subscription ladderFinishedSubscription;
};

}  // namespace golf

#pragma once
// The free rewards popup: the free coins button with its countdown and the rewarded-ads ladder
// of four panels, each reachable once the one above was watched in the current ladder period,
// with the time left until all four reset. A watched ad's reward flies from its button to the
// top bar. The states are never stored: they are recomputed from the profile and the timer
// service on every change.
#include <optional>
#include <string>
#include <vector>

#include "economy/free_rewards_panel_state.h"
#include "economy/game_screen.h"
#include "engine/core/disposable.h"
#include "engine/platform/rewarded_ads.h"
#include "online/backend_delegates.h"
#include "online/backend_records.h"

namespace engine {
class Text;
class UIButton;
}  // namespace engine

namespace golf {

class AdsButton;
class FreeRewardsPanel;
class IRewardCounters;
class IRewardFlight;

class FreeRewardsPopup : public GameScreen {
 public:
  static constexpr const char* PopupName = "FreeRewards";

  AdsButton* freeCoinsAdButton = nullptr;  // placement "AdFreeCoins"
  engine::Text* freeCoinsAdText = nullptr;
  std::vector<engine::GameObject*> activeStateTransforms;    // shown while the free coins are ready
  std::vector<engine::GameObject*> inactiveStateTransforms;  // shown while they are not
  std::vector<FreeRewardsPanel*> prizePanels;                // the ladder, in order
  engine::Text* resetInText = nullptr;
  IRewardFlight* rewardMoveParticles = nullptr;
  IRewardCounters* topBar = nullptr;  // where rewards land
  engine::UIButton* closeButton = nullptr;
  // The failure dialogs of the timestamp request.
  std::optional<BackendDelegates> backendCallbacks;

  void UpdatePopupState();

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void updateFreeCoinsState(PanelState state);
  AdsButton* FindButton(const std::string& placement) const;
  void OnAdDidStart(const std::string& placement);
  void OnAdDidFinish(const std::string& placement, engine::ShowResult result, const Reward& reward);
  void ShowRewardAnimation(AdsButton& from, const Reward& reward);
  void ShowFreeCoinsCountdown(int64_t secondsLeft);
  void ShowLadderCountdown(int64_t secondsLeft);

  engine::CompositeDisposable adsSubscriptions;
};

}  // namespace golf

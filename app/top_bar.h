#pragma once
// The top bar of the menu and of the results: the coin and gem counters, the title of the view
// and the settings button. The counters follow the profile: after a change they wait a moment,
// then count up (or down) to the new balance with a few pulses, coins first, then gems.
#include <string>

#include "economy/reward_flight.h"
#include "engine/core/disposable.h"
#include "engine/core/game_object.h"
#include "engine/core/tween_sequence.h"

namespace engine {
class Text;
class Localize;
}  // namespace engine

namespace golf {

class TopBar : public engine::Behaviour, public IRewardCounters {
 public:
  static constexpr float UpdateDelay = 1.4f;  // lets a reward flight land before the count
  static constexpr float CoinsCountDuration = 1.0f, GemsCountDuration = 0.6f;
  static constexpr float PulseTime = 0.05f, PulseScale = 1.2f;
  static constexpr int CoinsPulseCount = 7, GemsPulseCount = 5;

  engine::Localize* DescriptionText = nullptr;
  engine::GameObject* settingsButton = nullptr;
  engine::Transform* coins = nullptr;
  engine::Transform* gems = nullptr;
  engine::Text* CoinsText = nullptr;
  engine::Text* GemsText = nullptr;
  // False: the owner writes the counters itself (the results screen counts from the old balance).
  bool allowAutoUpdateLabels = true;

  engine::Transform* Coins() override { return coins; }
  engine::Transform* Gems() override { return gems; }

  // -1 takes the profile's value.
  void UpdateLabelsImmediate(int coinsCount, int gemsCount);
  void UpdateLabels();
  void AnimateReward(int oldValue, int newValue, engine::Text& textMesh, float duration, float pulseTime,
                     int pulseCount, float pulseScale);
  bool IsCounting() const { return sequence.IsActive(); }

  void SetDefaultView();
  void SetCustomView(const std::string& term);
  void SetClassicMode() { SetCustomView("MainMenu/Classic"); }
  void SetRaceMode() { SetCustomView("MainMenu/Race"); }
  void SetClubView() { SetCustomView("MainMenu/YourBag"); }
  void SetCurrentMode() { SetClassicMode(); }

  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void ResetTextScales();

  engine::Sequence sequence;
  engine::Subscription profileSubscription;
};

}  // namespace golf

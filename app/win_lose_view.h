#pragma once
// The results of a course: a sound and a word for the place, the six rows sliding in with the
// totals, the coin prize flying into the top bar while it counts up to the new balance, then
// the back button. The main menu loads behind it and opens only when back is pressed.
#include "app/matchmaking_view.h"
#include "engine/core/tween_sequence.h"
#include "model/win_lose_congratulations.h"

namespace engine {
class CanvasGroup;
class Localize;
}  // namespace engine

namespace golf {

class TopBar;
class WinLoseReward;

class WinLoseView : public MatchmakingView {
 public:
  static constexpr const char* RowSound = "Fin_Score";
  static constexpr engine::Color PlayerNameColor{1.0f, 0.85f, 0.2f};
  static constexpr engine::Color EnemyNameColor{1.0f, 1.0f, 1.0f};

  WinLoseReward* reward = nullptr;
  engine::Localize* congratulationsText = nullptr;
  engine::CanvasGroup* congratulationsCanvasGroup = nullptr;
  engine::GameObject* playerListPanel = nullptr;
  engine::GameObject* levelHeader = nullptr;
  // Stays hidden: no play-again action is offered.
  engine::UIButton* playAgainButton = nullptr;
  TopBar* topBar = nullptr;

  float congratulationsShowInterval = 0.8f;
  float congratulationsHideDuration = 0.3f;
  float playerAnimateForWinLoseDelay = 0.12f;
  float playerAnimateEndDelay = 0.1f;
  float buttonAppearanceDelay = 0.1f;
  float buttonStartScale = 0.7f;
  float buttonIncreaseScale = 1.2f;
  float buttonIncreaseDuration = 0.2f;
  float buttonEndScale = 1;
  float buttonDecreaseDuration = 0.3f;
  engine::Ease buttonEase = engine::Ease::OutQuart;

  // The word for a place: 1 Awesome, 2 and 3 Fantastic, the rest Nice.
  static WinLoseCongratulations CongratulationsFor(int place);
  // The sound for a place: 1 "Win1st", 2 and 3 "Win2-3", the rest "Loose".
  static const char* ResultSoundFor(int place);

  int coinsReward() const { return coins; }
  int cupsReward() const { return cups; }

  void Show(SettingType setting, GameMode mode, int coins, int cups) override;
  void InitNames() override;
  void AnimatePlayerGrid(std::function<void()> onCompleteAnimation) override;
  engine::Coroutine CoAnimatePlayerGrid(std::function<void()> onCompleteAnimation) override;
  void OnClickBackButton() override;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void PlayCongratulations(int place);
  void ShowResults();
  void ShowPrize();
  void ShowBackButtonAnimated();

  int coins = 0;
  int cups = 0;
  engine::Sequence animateCongratulationsSequence, animateBackButtonSequence;
};

}  // namespace golf

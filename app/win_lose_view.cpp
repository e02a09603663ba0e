/*
 * Runs the results as a chain in which each stage starts the next through a callback: the word,
 * the rows, the prize, the back button. Show hides the later stages, stores the prize for them and
 * starts loading the main menu, which is held back by AllowSceneActivation until the back button
 * is clicked. Each stage that lacks its UI part passes straight on, so the chain still reaches the
 * button. Disabling the view kills the sequences for the word and the button.
 */
#include "app/win_lose_view.h"

#include <algorithm>
#include <cmath>

#include "app/matchmaking_player_row.h"
#include "app/random_range.h"
#include "app/top_bar.h"
#include "app/ui_tweens.h"
#include "app/win_lose_reward.h"
#include "common/common_utils.h"
#include "engine/audio/audio_controller.h"
#include "engine/core/log.h"
#include "engine/core/tween_shortcuts.h"
#include "engine/core/wait.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/localization.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_view.h"
#include "match/game_controller.h"
#include "model/localization_data.h"
#include "model/profile.h"

namespace golf {

WinLoseCongratulations WinLoseView::CongratulationsFor(int place) {
  if (place == 1) return WinLoseCongratulations::Awesome;
  if (place == 2 || place == 3) return WinLoseCongratulations::Fantastic;
  return WinLoseCongratulations::Nice;
}

const char* WinLoseView::ResultSoundFor(int place) {
  if (place == 1) return "Win1st";
  if (place == 2 || place == 3) return "Win2-3";
  return "Loose";
}

void WinLoseView::Show(SettingType newSetting, GameMode newMode, int newCoins, int newCups) {
  uiView().Show();
  Init(newSetting, newMode);
  InitPlayerList();
  HideBackButton();
  // The list and the header come back in ShowResults, once the word is gone.
  if (playerListPanel) playerListPanel->SetActive(false);
  if (levelHeader) levelHeader->SetActive(false);
  if (playAgainButton) playAgainButton->gameObject().SetActive(false);

  // The profile already holds the prize: the bar starts from the balance before it.
  if (reward) reward->ResetReward();
  if (congratulationsCanvasGroup) congratulationsCanvasGroup->alpha = 0;
  const Profile& profile = Profile::Instance();
  if (topBar) {
    topBar->gameObject().SetActive(true);
    // With 150 coins in the profile and a prize of 50 the bar starts at 100, and ShowPrize later
    // moves it to 150. The lower bound keeps a prize larger than the balance from showing a
    // negative number. Gems are not part of this prize, so they show their current value.
    topBar->UpdateLabelsImmediate(std::max(0, profile.Coins - newCoins), profile.Gems);
  }

  GameController& game = controller();
  const int place = game.PlayerPlace();
  engine::Debug::Log("place = " + std::to_string(place));
  // Kept in members because ShowPrize runs much later, from a callback that carries no arguments.
  coins = newCoins;
  cups = newCups;
  engine::AudioController::Play(ResultSoundFor(place));

  // Both branches end in ShowResults: at once here, or after the word has faded.
  if (place <= 3 || RandomRange(-1, 1) > 0) {
    PlayCongratulations(place);
  } else {
    ShowResults();
  }

  // Cleared before the load begins; otherwise a quick load could open the menu while the results
  // are still playing.
  game.AllowSceneActivation = false;
  game.LoadSceneWithFadeOnActivation(GameController::MainMenuSceneName, nullptr, nullptr);
}

void WinLoseView::PlayCongratulations(int place) {
  const std::string word = CommonUtils::GetCustomDescription(CongratulationsFor(place));
  if (congratulationsText) congratulationsText->SetTerm(LocalizationData::TermOf(LocalizationData::WinLoseTerms, word));
  // Stops an earlier word's sequence, whose last step would call ShowResults a second time.
  animateCongratulationsSequence.Kill();
  if (!congratulationsCanvasGroup) {
    // Nothing can be faded without the group, so the rows start at once and the chain goes on.
    ShowResults();
    return;
  }
  // The word appears at full strength with no fade-in. By default it holds for 0.8 s and fades for
  // 0.3 s, so the rows start after 1.1 s.
  congratulationsCanvasGroup->alpha = 1;
  animateCongratulationsSequence = engine::Tweens::Sequence();
  animateCongratulationsSequence.SetLink(gameObject());
  animateCongratulationsSequence.AppendInterval(congratulationsShowInterval);
  animateCongratulationsSequence.Append(ui_tweens::FadeGroup(*congratulationsCanvasGroup, 0, congratulationsHideDuration));
  animateCongratulationsSequence.AppendCallback([this] { ShowResults(); });
}

void WinLoseView::ShowResults() {
  // The panel is switched on before the grid animation, so the rows slide in on an active list.
  if (playerListPanel) playerListPanel->SetActive(true);
  if (levelHeader) levelHeader->SetActive(true);
  AnimatePlayerGrid([this] { ShowPrize(); });
}

void WinLoseView::ShowPrize() {
  if (reward) {
    reward->goldCoinsValue = coins;
    reward->SetRewardValues();
    // The back button waits for the end of the prize. For a prize of 0 AnimateReward calls back at
    // once, so the button is scheduled before the labels below are updated.
    reward->AnimateReward([this] { ShowBackButtonAnimated(); });
  }
  // The counter leaves the earlier balance only now, while the coins are on their way to it.
  if (topBar) topBar->UpdateLabels();
  // With no reward object there is no callback, so the button is started here; the two cases
  // exclude each other.
  if (!reward) ShowBackButtonAnimated();
}

void WinLoseView::ShowBackButtonAnimated() {
  animateBackButtonSequence.Kill();
  if (!backButton) return;
  engine::Transform& t = backButton->transform();
  animateBackButtonSequence = engine::Tweens::Sequence();
  animateBackButtonSequence.SetLink(gameObject());
  animateBackButtonSequence.AppendInterval(buttonAppearanceDelay);
  // The captured reference is to the button's own transform, not to a local, so it stays valid
  // after this function returns as long as the button exists.
  animateBackButtonSequence.AppendCallback([this, &t] {
    // Shrunk before it is shown, so the button doesn't flash at full size. By default it then
    // grows from 0.7 to 1.2 in 0.2 s and settles at 1 in 0.3 s.
    t.SetLocalScale(engine::Vector3(buttonStartScale));
    ShowBackButton();
  });
  animateBackButtonSequence.Append(engine::DOScale(t, buttonIncreaseScale, buttonIncreaseDuration).SetEase(buttonEase));
  animateBackButtonSequence.Append(engine::DOScale(t, buttonEndScale, buttonDecreaseDuration).SetEase(buttonEase));
}

void WinLoseView::InitNames() {
  GameController& game = controller();
  const PlayerRows& results = game.PlayerList();
  const GameMode currentMode = game.CurrentMode();
  // The reference for "still playing" below. Without data for you it is 0, so any positive time
  // counts as longer.
  const float yourTime = game.YouData() ? game.YouData()->TotalTime() : 0;
  for (size_t i = 0; i < players.size(); ++i) {
    MatchmakingPlayerRow* row = players[i];
    if (!row) continue;
    // Rows and results are paired by index; with four results the rows from index 4 on are
    // switched off.
    const bool hasResult = i < results.size() && results[i];
    row->gameObject().SetActive(hasResult);
    if (!hasResult) continue;
    const PlayerData& data = *results[i];
    row->SetSearchState(false);
    row->SetPlayerName(data.PlayerName());
    row->SetAvatar(data.Avatar());
    row->SetIsPlayer(data.IsYou());
    if (row->PlayerNameTextMesh()) row->PlayerNameTextMesh()->color = data.IsYou() ? PlayerNameColor : EnemyNameColor;
    engine::Text* turns = row->TurnCountTextMesh();
    engine::Text* time = row->TimeValueTextMesh();
    // Classic shows the number of turns and hides the time; the other modes do the reverse.
    if (currentMode == GameMode::Classic) {
      row->SetTurnCount(std::to_string(data.TotalTurns()));
      if (turns) turns->gameObject().SetActive(true);
      if (time) time->gameObject().SetActive(false);
      row->SetStillPlaying(false);
    } else {
      // Rounded to hundredths for display: 12.346 becomes 1234.6, then 1235, then 12.35.
      row->SetTimeValue(CommonUtils::ToDecimalText(std::round(data.TotalTime() * 100) / 100));
      // Compares the unrounded times. If yours is 40 s, a row with 45 s is marked as still playing
      // and its time is hidden, while one with 38 s shows its time.
      const bool stillPlaying = data.TotalTime() > yourTime;
      row->SetStillPlaying(stillPlaying);
      if (time) time->gameObject().SetActive(!stillPlaying);
      if (turns) turns->gameObject().SetActive(false);
    }
  }
}

void WinLoseView::AnimatePlayerGrid(std::function<void()> onCompleteAnimation) {
  StartCoroutine(CoAnimatePlayerGrid(std::move(onCompleteAnimation)));
}

// The callback is taken by value because the coroutine goes on after its caller has returned. All
// rows are put in their start state before the first wait, so none shows in its final place while
// earlier ones move.
engine::Coroutine WinLoseView::CoAnimatePlayerGrid(std::function<void()> onCompleteAnimation) {
  for (MatchmakingPlayerRow* row : players) row->SetStartState();
  co_await engine::WaitForEndOfFrame();
  for (MatchmakingPlayerRow* row : players) {
    row->SetStartPosition();
    co_await engine::WaitForEndOfFrame();
    engine::AudioController::Play(RowSound);
    // The slide is not awaited; the next row follows after 0.12 s by default, so slides longer
    // than that overlap. Six rows take about 0.72 s plus the frame waits.
    row->AnimateMoving();
    co_await engine::WaitForSeconds(playerAnimateForWinLoseDelay);
  }
  co_await engine::WaitForSeconds(playerAnimateEndDelay);
  if (onCompleteAnimation) onCompleteAnimation();
}

// Only lifts the hold; the load started in Show does the actual change of scene.
void WinLoseView::OnClickBackButton() { controller().AllowSceneActivation = true; }

void WinLoseView::OnEnable() {
  BindButton(backButton, [this] { OnClickBackButton(); });
}

void WinLoseView::OnDisable() {
  // Both sequences call back into this view, so they are stopped before the base class does its
  // own clean-up.
  animateCongratulationsSequence.Kill();
  animateBackButtonSequence.Kill();
  MatchmakingView::OnDisable();
}

}  // namespace golf
